#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

// For as long as this lives, the calling thread is refused what the
// permission bits of files and folders refuse, whoever runs the test: the
// system's administrator's powers to pass over them (to read, write and look
// into any folder) are set aside in this thread alone, and taken up again
// when this goes. A user who has no such powers is refused so already.
class FolderPermissionsHold
{
public:
    FolderPermissionsHold()
    {
        m_held = capabilities(m_before);
        if (!m_held)
            return;
        __user_cap_data_struct without[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            without[i] = m_before[i];
        for (const int power : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
            without[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
        m_held = setCapabilities(without);
    }
    ~FolderPermissionsHold()
    {
        if (m_held)
            setCapabilities(m_before);
    }
    FolderPermissionsHold(const FolderPermissionsHold&) = delete;
    FolderPermissionsHold& operator=(const FolderPermissionsHold&) = delete;

private:
    static bool capabilities(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool setCapabilities(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_before[_LINUX_CAPABILITY_U32S_3] {};
    bool m_held = false;
};

} // namespace testing_support
