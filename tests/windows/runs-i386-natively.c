/* Exits 0 only when the kernel itself runs this 32-bit x86 program.
 *
 * That a 32-bit program ran proves nothing: qemu-i386, registered with
 * binfmt_misc, runs any of them. What tells them apart is the machine name
 * uname gives: a 64-bit kernel gives a 32-bit process its own, "x86_64"
 * (unless the process asked for the i686 personality, as linux32 does),
 * while qemu-i386 names the CPU it emulates, "i686". A 32-bit kernel says
 * "i686" too; the Windows stages need a 64-bit one anyway.
 *
 * No C library, so it builds wherever clang and binutils do; system calls go
 * through int 0x80, which every 32-bit x86 Linux has. */

enum { sys_exit = 1, sys_newuname = 122 };

struct new_utsname {
    char sysname[65];
    char nodename[65];
    char release[65];
    char version[65];
    char machine[65];
    char domainname[65];
};

static long syscall1(long number, long argument)
{
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(argument) : "memory");
    return result;
}

static int same_string(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

void _start(void)
{
    struct new_utsname names;
    int native = syscall1(sys_newuname, (long)&names) == 0 && same_string(names.machine, "x86_64");
    syscall1(sys_exit, native ? 0 : 1);
    for (;;) {
    }
}
