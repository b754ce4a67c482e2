#pragma once

#include "data/settings/RegistryStore.h"

namespace testing_support {

// A small work factor for program password digests while it lives. At the
// program's own factor a digest takes seconds under the sanitizers (start-up
// makes one whenever it replaces a plain stored password); what tests check of
// a digest does not depend on the factor.
class PasswordWorkFactorGuard
{
public:
    PasswordWorkFactorGuard() { qvGlobalFunctions::ProgramPasswordIterations = 1000; }
    ~PasswordWorkFactorGuard() { qvGlobalFunctions::ProgramPasswordIterations = m_saved; }
    PasswordWorkFactorGuard(const PasswordWorkFactorGuard&) = delete;
    PasswordWorkFactorGuard& operator=(const PasswordWorkFactorGuard&) = delete;

private:
    int m_saved = qvGlobalFunctions::ProgramPasswordIterations;
};

} // namespace testing_support
