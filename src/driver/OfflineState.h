#pragma once
// The application's offline mark: set when the link closes its port, cleared
// only when a driver answers the identification. The document manager owns
// it; until it exists, the one instance lives here and every part reaches it
// through TheOfflineState().
class COfflineState {
public:
    void SetOffline(int offline) { m_nOffline = offline; }
    int IsOffline() const { return m_nOffline; }

private:
    int m_nOffline = 0;
};

COfflineState& TheOfflineState();
