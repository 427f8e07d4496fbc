#pragma once
// A modeless driver dialog that polls the driver on a timer (the operation
// panel, the live I/O display). The main window stops the polling whenever
// its activation changes and starts it again when it brings the dialog back.
// While a run holds the driver (CDriverHold::MayExchange) the ticks pass
// without an exchange.
class CPollingDialog {
public:
    virtual ~CPollingDialog() = default;
    virtual void StartPolling() = 0;
    virtual void StopPolling() = 0;
};
