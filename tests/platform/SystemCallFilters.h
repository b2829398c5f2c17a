#pragma once

// Seccomp filters through which the kernel answers this thread as another
// file system, a kill or another program would, at one system call: for a
// forked child alone, as a filter stays for the rest of the process. Each
// ends the child with status 98 where the machine's system calls have no
// filter here, 99 where the kernel refuses it.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio> // RENAME_EXCHANGE
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ordavia::testing {

inline constexpr int NoFilterHere = 98;
inline constexpr int FilterRefused = 99;

// The filter's program, after a check of the machine: `rules` run for this
// machine's system calls, anything else is allowed.
inline void Install(std::vector<sock_filter> rules, unsigned flags = 0, int* listener = nullptr)
{
#if defined(__x86_64__)
    std::vector<sock_filter> filter{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    filter.insert(filter.end(), rules.begin(), rules.end());
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        ::_exit(FilterRefused);
    const long result = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program);
    if (result < 0)
        ::_exit(FilterRefused);
    if (listener != nullptr)
        *listener = static_cast<int>(result);
#else
    (void)rules;
    (void)flags;
    (void)listener;
    ::_exit(NoFilterHere);
#endif
}

// The kernel answers as a file system without unnamed files and without
// swapping two names would: the writer's other way.
inline void WithoutUnnamedFilesOrSwaps()
{
    constexpr unsigned TmpFileFlag = __O_TMPFILE & ~O_DIRECTORY;
    Install({
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, TmpFileFlag, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_EXCHANGE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
    });
}

// The process is killed, as by SIGKILL, the moment it asks to swap two
// names: after its temporary got the name that the swap needs, before the
// file is in place.
inline void KilledAtTheExchange()
{
    Install({
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_EXCHANGE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    });
}

// Before each renameat2 of this thread, which then goes on, `before(n)`
// runs on a thread of its own, n counting from 1: another program that
// renames at exactly that moment. The thread is started first, so that the
// filter is this thread's alone.
inline void BeforeEachRename(std::function<void(int)> before)
{
    static std::atomic<int> listener{-1}; // the child's for the rest of its life
    std::thread supervisor([before = std::move(before)] {
        int fd = -1;
        while ((fd = listener.load()) < 0)
            std::this_thread::yield();
        for (int calls = 1;; ++calls) {
            seccomp_notif request{};
            if (::ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
                return;
            before(calls);
            seccomp_notif_resp response{};
            response.id = request.id;
            response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, &response);
        }
    });
    supervisor.detach();
    int made = -1;
    Install(
        {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        },
        SECCOMP_FILTER_FLAG_NEW_LISTENER, &made);
    listener = made;
}

} // namespace ordavia::testing
