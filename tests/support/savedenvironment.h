#pragma once
// Environment variables put back as they were, set or unset, when the scope ends, however a
// test leaves it (a failed assertion returns at once).

#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <optional>
#include <vector>

class SavedEnvironment {
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names)
            saved_.push_back({name, qEnvironmentVariableIsSet(name)
                                        ? std::optional<QByteArray>(qgetenv(name))
                                        : std::nullopt});
    }
    ~SavedEnvironment() {
        for (const Saved& v : saved_) {
            if (v.value)
                qputenv(v.name, *v.value);
            else
                qunsetenv(v.name);
        }
    }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<QByteArray> value;
    };
    std::vector<Saved> saved_;
};
