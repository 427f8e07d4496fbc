#pragma once
// Environment variables a test changes, put back as they were when the test
// ends (or on Restore), so no test leaks its folders into the next one.
#include <QByteArray>
#include <QString>
#include <vector>

class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv() { Restore(); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Remembers a variable's value (once) so Restore puts it back.
    void Save(const char* name)
    {
        for (const Saved& s : m_saved)
            if (s.name == name)
                return;
        m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }
    void Set(const char* name, const QString& value)
    {
        Save(name);
        qputenv(name, value.toUtf8());
    }
    void Restore()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->set)
                qputenv(it->name.constData(), it->value);
            else
                qunsetenv(it->name.constData());
        }
        m_saved.clear();
    }

private:
    struct Saved {
        QByteArray name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> m_saved;
};
