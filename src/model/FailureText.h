#pragma once

#include <QString>

// The user-facing description of any failure the model meets: typed errors describe themselves,
// unions of errors are described by the free `describe` next to them.
template <class Error>
QString failureText(const Error& error) {
    if constexpr (requires { error.description(); })
        return error.description();
    else
        return describe(error);
}
