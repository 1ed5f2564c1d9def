#pragma once
// The names the tests of the settings object store the bankroll under, and the failure of a
// step.

#include "rtl/rtl.h"

#include <QString>
#include <string>

namespace reginitesting {

inline const QString kRoot = QStringLiteral("Software");
inline const QString kMoneySection = QStringLiteral("BJ\\Money");
inline const QString kMoney = QStringLiteral("Money");

inline std::string Message(const char* pattern, const char* what) {
    return rtl::Format(pattern, what);
}

// Runs the step and returns the message of the Exception it throws ("" if none).
template <typename Step> std::string FailureOf(Step step) {
    try {
        step();
    } catch (const rtl::Exception& failure) {
        return failure.what();
    }
    return {};
}

} // namespace reginitesting
