#pragma once

#include <array>
#include <sys/types.h>
#include <unistd.h>

namespace testing_support {

// A group the user may give a file, as a folder a group shares gives its
// files: another than the user's own where the user has one (any, for the
// system's administrator).
inline gid_t sharedGroup()
{
    if (::geteuid() == 0)
        return 4242;
    std::array<gid_t, 64> groups {};
    const int count = ::getgroups(int(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[size_t(i)] != ::getegid())
            return groups[size_t(i)];
    return ::getegid();
}

} // namespace testing_support
