// Preloaded into wrk, which cannot choose its source address: every IPv4 TCP
// socket it connects is first bound to BIND_SOURCE (port left to the kernel),
// so several wrk processes stand for several peers of the control server,
// whose per-peer connection limit would otherwise refuse all but eight of
// them. Without it, a connection to 127.0.0.N leaves from 127.0.0.1 whatever N.

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

extern "C" int connect(int fd, const sockaddr *address, socklen_t length)
{
    using Connect = int (*)(int, const sockaddr *, socklen_t);
    static const Connect next = reinterpret_cast<Connect>(::dlsym(RTLD_NEXT, "connect"));
    const char *source = std::getenv("BIND_SOURCE");
    if (source && address && address->sa_family == AF_INET) {
        sockaddr_in local {};
        local.sin_family = AF_INET;
        // A failed bind leaves the kernel's choice, which bench/http.sh shows from ss.
        if (::inet_pton(AF_INET, source, &local.sin_addr) == 1)
            (void)::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local);
    }
    return next(fd, address, length);
}
