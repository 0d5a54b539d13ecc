#include "tools/autoplay/lib/attempt_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <type_traits>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "tools/autoplay/lib/fresh_memory.h"

namespace autoplay {

namespace {

// Requests travel as one packet each on a state's socket (with the descriptors
// the attempt answers on); results as a byte stream on a pipe of their own.
struct WireRequest {
    int maxFrames = 0;
    int recordFrom = 0;
    int probes = 0;
    int stopPinnedAfter = -1;
    float stopFallingBelow = 0;
    int keepAt = -1;
    int eventCount = 0;
    int more = 0;  ///< another attempt of the same batch follows from this kept game
};

struct WireResultHead {
    int started = 0;
    int outcome = 0;
    int lostToRisingLine = 0;
    int frames = 0;
    BallView last;
    float lowestLineGap = 0;
    int keptFrames = -1;  ///< where the attempt kept the game, -1 for nowhere
    int clockCount = 0;
    int sampleCount = 0;
    int errorLength = 0;
};

struct WireReady {
    int ok = 0;
    int timedObjects = 0;
    int errorLength = 0;
};

static_assert(std::is_trivially_copyable_v<TimedPointer> && std::is_trivially_copyable_v<Sample> &&
              std::is_trivially_copyable_v<WireResultHead>);

// Mappings up to this size move onto fresh memory in each kept game: every
// library's data, not the heap's large mappings.
constexpr size_t kFreshMappingLargest = size_t{1} << 20;

// More events than any plan holds (forty pulls are 200).
constexpr size_t kMaxEvents = 8192;
constexpr size_t kMaxErrorLength = 4000;

// A game kept at a frame: what an attempt that resumes there starts from.
struct KeptGame {
    std::vector<TimedPointer> prefix;  ///< the events before the frame
    RolloutResult seen;                ///< what the attempt that got there saw (no samples)
};

bool SendPacket(int socket, const void* data, size_t size, const int* fds, int fdCount) {
    iovec iov{const_cast<void*>(data), size};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 2)] = {};
    if (fdCount > 0) {
        msg.msg_control = control;
        msg.msg_controllen = CMSG_SPACE(sizeof(int) * fdCount);
        cmsghdr* header = CMSG_FIRSTHDR(&msg);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * fdCount);
        std::memcpy(CMSG_DATA(header), fds, sizeof(int) * fdCount);
    }
    ssize_t sent;
    do sent = sendmsg(socket, &msg, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(size);
}

// Room for the largest packet: a request with the most events a plan may hold.
constexpr size_t kPacketCapacity = sizeof(WireRequest) + kMaxEvents * sizeof(TimedPointer) + kMaxErrorLength;

struct Packet {
    size_t size = 0;
    int fds[2] = {-1, -1};  ///< the descriptors that came with it
    int fdCount = 0;
    void CloseFds() {
        for (int i = 0; i < fdCount; ++i) close(fds[i]);
        fdCount = 0;
    }
};

// One packet into `data` (kPacketCapacity bytes: static storage, so that a
// copy of a kept game taking a request writes no more of its memory than the
// packet). False at the end of the socket or on a failure; a packet cut short
// reads as an empty one, which its reader takes for malformed.
bool ReceivePacket(int socket, char* data, Packet& packet) {
    packet = Packet();
    iovec iov{data, kPacketCapacity};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 2)] = {};
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t got;
    do got = recvmsg(socket, &msg, 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&msg); header; header = CMSG_NXTHDR(&msg, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            if (packet.fdCount < 2) packet.fds[packet.fdCount++] = fd;
            else close(fd);
        }
    }
    packet.size = (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) ? 0 : static_cast<size_t>(got);
    return true;
}

alignas(16) char gPacketData[kPacketCapacity];

void WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the pool is gone: nobody reads this any more
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteResult(int fd, const RolloutResult& result, int keptFrames) {
    WireResultHead head;
    head.started = result.started;
    head.outcome = static_cast<int>(result.outcome);
    head.lostToRisingLine = result.lostToRisingLine;
    head.frames = result.frames;
    head.last = result.last;
    head.lowestLineGap = result.lowestLineGap;
    head.keptFrames = keptFrames;
    head.clockCount = static_cast<int>(result.clocks.size());
    head.sampleCount = static_cast<int>(result.samples.size());
    head.errorLength = static_cast<int>(std::min(result.error.size(), kMaxErrorLength));
    // Piece by piece from where they lie: gathering them into one buffer would
    // write (and so copy) pages of the kept game's heap for nothing.
    WriteAll(fd, &head, sizeof head);
    WriteAll(fd, result.clocks.data(), result.clocks.size() * sizeof(double));
    WriteAll(fd, result.samples.data(), result.samples.size() * sizeof(Sample));
    WriteAll(fd, result.error.data(), static_cast<size_t>(head.errorLength));
}

// The length of the result that `bytes` begins, once its head has come (0 before).
size_t ResultLength(const std::string& bytes) {
    WireResultHead head;
    if (bytes.size() < sizeof head) return 0;
    std::memcpy(&head, bytes.data(), sizeof head);
    if (head.clockCount < 0 || head.sampleCount < 0 || head.errorLength < 0) return 0;
    return sizeof head + static_cast<size_t>(head.clockCount) * sizeof(double) +
           static_cast<size_t>(head.sampleCount) * sizeof(Sample) + static_cast<size_t>(head.errorLength);
}

bool ReadResult(const std::string& bytes, RolloutResult& result, int& keptFrames) {
    WireResultHead head;
    const size_t length = ResultLength(bytes);
    if (length == 0 || bytes.size() != length) return false;
    std::memcpy(&head, bytes.data(), sizeof head);
    result.started = head.started != 0;
    result.outcome = static_cast<Outcome>(head.outcome);
    result.lostToRisingLine = head.lostToRisingLine != 0;
    result.frames = head.frames;
    result.last = head.last;
    result.lowestLineGap = head.lowestLineGap;
    keptFrames = head.keptFrames;
    const char* p = bytes.data() + sizeof head;
    result.clocks.resize(static_cast<size_t>(head.clockCount));
    std::memcpy(result.clocks.data(), p, result.clocks.size() * sizeof(double));
    p += result.clocks.size() * sizeof(double);
    result.samples.resize(static_cast<size_t>(head.sampleCount));
    std::memcpy(result.samples.data(), p, result.samples.size() * sizeof(Sample));
    p += result.samples.size() * sizeof(Sample);
    result.error.assign(p, static_cast<size_t>(head.errorLength));
    return true;
}

[[noreturn]] void Serve(GameDriver& driver, const KeptGame& kept, int control);

// In a fork of a kept game: plays one attempt on from there and sends its result.
[[noreturn]] void PlayAttempt(GameDriver& driver, const KeptGame& kept, const WireRequest& wire,
                              std::vector<TimedPointer> events, int resultFd, int newControl) {
    RolloutRequest request;
    request.events = &events;
    request.maxFrames = wire.maxFrames;
    request.recordFrom = wire.recordFrom;
    request.probes = wire.probes != 0;
    request.stopPinnedAfter = wire.stopPinnedAfter;
    request.stopFallingBelow = wire.stopFallingBelow;
    RolloutResult result;
    int keptFrames = -1;
    if (!ResumesFrom(request, kept.prefix, kept.seen.frames) || (wire.keepAt >= 0 && wire.keepAt < kept.seen.frames)) {
        result.error = "an attempt was sent to a kept game it does not start from";
    } else {
        result = kept.seen;
        ContinueRollout(driver, request, result, newControl >= 0 ? wire.keepAt : -1, [&](const RolloutResult& at) {
            keptFrames = at.frames;
            KeptGame next;
            for (const TimedPointer& e : events) {
                if (e.frame < at.frames) next.prefix.push_back(e);
            }
            next.seen = at;
            next.seen.samples.clear();
            next.seen.outcome = Outcome::Playing;
            if (request.maxFrames <= at.frames && request.recordFrom > at.frames) {
                // Nothing is played or looked at after the kept frame: the attempt
                // ends here as the rollout would end it, and this process becomes
                // the kept game (one copy fewer).
                RolloutResult done = at;
                if (at.last.outcome != Outcome::Playing) done.outcome = at.last.outcome;
                WriteResult(resultFd, done, keptFrames);
                close(resultFd);
                Serve(driver, next, newControl);
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(resultFd);
                Serve(driver, next, newControl);
            }
            if (pid < 0) keptFrames = -1;
            close(newControl);
            newControl = -1;
        });
    }
    if (newControl >= 0) close(newControl);
    WriteResult(resultFd, result, keptFrames);
    _exit(0);
}

// A copy of a kept game waiting for one request on the kept game's socket: it
// plays that attempt, once the kept game's process has been told whether to
// make the next copy.
//
// A copy is made before the request that uses it comes, so that it starts at
// once while the next copy is made (forking a whole game is not cheap; this way
// it is done off the attempt's way), as long as the pool has said that more
// requests follow; after the last of a batch the next copy is made when a
// request comes, so that a kept game released wastes no copy. Every copy is
// forked by the kept game's process itself, never by a copy: the kernel's
// bookkeeping of shared pages grows with each generation of forks from forks,
// and with it the cost of every later fork (measured: a third more time for the
// same search). One copy waits at a time.
[[noreturn]] void Spare(GameDriver& driver, const KeptGame& kept, int control, int taken) {
    Packet packet;
    if (!ReceivePacket(control, gPacketData, packet)) _exit(0);  // the pool is done with this game
    WireRequest wire;
    bool fits = packet.size >= sizeof wire && packet.fdCount > 0;
    if (fits) std::memcpy(&wire, gPacketData, sizeof wire);
    // '+': make the next copy now; '-': when the next request comes (none may).
    WriteAll(taken, !fits || wire.more ? "+" : "-", 1);
    close(taken);
    close(control);
    fits = fits && wire.eventCount >= 0 && static_cast<size_t>(wire.eventCount) <= kMaxEvents &&
           packet.size == sizeof wire + static_cast<size_t>(wire.eventCount) * sizeof(TimedPointer);
    if (!fits) {
        // A packet the pool never sends: its attempt reads an end without a result.
        packet.CloseFds();
        _exit(0);
    }
    std::vector<TimedPointer> events(static_cast<size_t>(wire.eventCount));
    std::memcpy(events.data(), gPacketData + sizeof wire, events.size() * sizeof(TimedPointer));
    PlayAttempt(driver, kept, wire, std::move(events), packet.fds[0], packet.fdCount > 1 ? packet.fds[1] : -1);
}

// A kept game's process: keeps a copy of its game waiting on its socket, a new
// one for each taken, until the pool closes the socket.
[[noreturn]] void Serve(GameDriver& driver, const KeptGame& kept, int control) {
    // Its copies fork from here: its libraries' data on memory of its own keeps
    // their forks as cheap as the first game's (fresh_memory.h). (Moving only
    // every second or third generation measured no cheaper.)
    MoveSmallMappingsToFreshMemory(kFreshMappingLargest);
    int taken[2];
    if (pipe(taken) != 0) _exit(1);
    auto makeCopy = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            close(taken[0]);
            Spare(driver, kept, control, taken[1]);
        }
    };
    makeCopy();
    bool copyWaiting = true;
    for (;;) {
        // Without a copy waiting, a request that comes is this process's to hand on.
        pollfd polls[2] = {{taken[0], POLLIN, 0},
                           {control, static_cast<short>(POLLRDHUP | (copyWaiting ? 0 : POLLIN)), 0}};
        if (poll(polls, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (polls[0].revents & POLLIN) {
            char bytes[64];
            const ssize_t n = read(taken[0], bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i) {
                copyWaiting = bytes[i] == '+';
                if (copyWaiting) makeCopy();
            }
            continue;  // a request may have come meanwhile: look again with the copy known
        }
        if (polls[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) break;
        if (!copyWaiting && (polls[1].revents & POLLIN)) {
            makeCopy();
            copyWaiting = true;
        }
    }
    // The pool is done with this game: wait for the attempts still running (and,
    // in the first game's process, for every kept game handed to it), then end.
    close(control);
    close(taken[0]);
    close(taken[1]);
    while (wait(nullptr) > 0 || errno == EINTR) {}
    _exit(0);
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

bool RunsOneThread() {
#if defined(__linux__)
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error) return true;
    int threads = 0;
    for (const auto& task : tasks) {
        (void)task;
        ++threads;
    }
    return threads <= 1;
#else
    return true;
#endif
}

int DefaultJobs() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

AttemptPool::AttemptPool(int jobs) : jobs_(std::max(1, jobs)) {}

AttemptPool::~AttemptPool() {
    for (State& state : states_) CloseIfOpen(state.control);
    if (startPid_ > 0) {
        while (waitpid(startPid_, nullptr, 0) < 0 && errno == EINTR) {}
    }
}

bool AttemptPool::Start(const LevelRun& run, std::string& error) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0) {
        error = std::string("cannot open a socket for the game: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start the game's process: ") + std::strerror(errno);
        close(sockets[0]);
        close(sockets[1]);
        return false;
    }
    if (pid == 0) {
        close(sockets[0]);
        // Attempts and kept games end on their own; nobody waits for their status.
        signal(SIGCHLD, SIG_IGN);
#if defined(__linux__)
        // A kept game's process outlives the attempt that made it: it is handed to
        // this process (and reaped by it) rather than to the system's.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
        std::unique_ptr<GameDriver> driver = MakeDriver();
        std::string beginError;
        WireReady ready;
        ready.ok = driver->Begin(run, beginError);
        if (ready.ok && !RunsOneThread()) {
            ready.ok = false;
            beginError = "the game runs threads of its own: its state cannot be kept by copying its process";
        }
        ready.timedObjects = ready.ok ? driver->TimedObjectCount() : 0;
        ready.errorLength = static_cast<int>(std::min(beginError.size(), kMaxErrorLength));
        std::string packet(reinterpret_cast<const char*>(&ready), sizeof ready);
        packet.append(beginError, 0, static_cast<size_t>(ready.errorLength));
        SendPacket(sockets[1], packet.data(), packet.size(), nullptr, 0);
        if (!ready.ok) _exit(0);
        KeptGame start;
        start.seen.started = true;
        start.seen.clocks.push_back(driver->Clock());
        Serve(*driver, start, sockets[1]);
    }
    close(sockets[1]);
    startPid_ = pid;
    states_.push_back({sockets[0], 0, {}});
    std::vector<char> data(kPacketCapacity);
    Packet packet;
    WireReady ready;
    if (!ReceivePacket(sockets[0], data.data(), packet) || packet.size < sizeof ready) {
        error = "the game's process ended before the game began";
        return false;
    }
    packet.CloseFds();
    std::memcpy(&ready, data.data(), sizeof ready);
    if (!ready.ok) {
        error.assign(data.data() + sizeof ready, packet.size - sizeof ready);
        return false;
    }
    timedObjects_ = ready.timedObjects;
    return true;
}

std::vector<RolloutResult> AttemptPool::Play(std::vector<Attempt>& attempts, std::vector<StateId>* kept) {
    std::vector<RolloutResult> results(attempts.size());
    if (kept) kept->assign(attempts.size(), -1);
    struct Flight {
        size_t index = 0;
        int fd = -1;
        StateId keeps = -1;
        std::string bytes;
    };
    std::vector<Flight> flying;
    auto fail = [&](size_t index, const std::string& why) { results[index].error = why; };
    // The kept game each attempt starts from (the start when its own cannot serve
    // it, -1 when neither can), and how many of the batch's attempts each serves.
    std::vector<StateId> from(attempts.size(), -1);
    std::vector<int> left(states_.size(), 0);
    for (size_t i = 0; i < attempts.size(); ++i) {
        Attempt& a = attempts[i];
        a.request.events = &a.events;
        const auto serves = [&](StateId id) {
            return id >= 0 && id < static_cast<StateId>(states_.size()) && states_[id].control >= 0 &&
                   ResumesFrom(a.request, states_[id].prefix, states_[id].frames) &&
                   (a.keepAt < 0 || a.keepAt >= states_[id].frames);
        };
        from[i] = serves(a.from) ? a.from : serves(kStartState) ? kStartState : -1;
        if (from[i] >= 0) ++left[from[i]];
    }
    auto launch = [&](size_t index) {
        Attempt& a = attempts[index];
        if (from[index] < 0) return fail(index, "the game's process has ended");
        const StateId state = from[index];
        const bool more = --left[state] > 0;
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return fail(index, std::string("cannot open a pipe: ") + std::strerror(errno));
        int sockets[2] = {-1, -1};
        if (a.keepAt >= 0 && socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0) {
            close(pipeFds[0]);
            close(pipeFds[1]);
            return fail(index, std::string("cannot open a socket for a kept game: ") + std::strerror(errno));
        }
        WireRequest wire;
        wire.maxFrames = a.request.maxFrames;
        wire.recordFrom = a.request.recordFrom;
        wire.probes = a.request.probes;
        wire.stopPinnedAfter = a.request.stopPinnedAfter;
        wire.stopFallingBelow = a.request.stopFallingBelow;
        wire.keepAt = a.keepAt;
        wire.eventCount = static_cast<int>(a.events.size());
        wire.more = more;
        std::string packet(reinterpret_cast<const char*>(&wire), sizeof wire);
        packet.append(reinterpret_cast<const char*>(a.events.data()), a.events.size() * sizeof(TimedPointer));
        const int fds[2] = {pipeFds[1], sockets[1]};
        const bool sent = a.events.size() <= kMaxEvents &&
                          SendPacket(states_[state].control, packet.data(), packet.size(), fds, a.keepAt >= 0 ? 2 : 1);
        close(pipeFds[1]);
        if (sockets[1] >= 0) close(sockets[1]);
        if (!sent) {
            close(pipeFds[0]);
            if (sockets[0] >= 0) close(sockets[0]);
            return fail(index, "the game's process took no attempt");
        }
        Flight flight;
        flight.index = index;
        flight.fd = pipeFds[0];
        if (sockets[0] >= 0) {
            flight.keeps = static_cast<StateId>(states_.size());
            states_.push_back({sockets[0], 0, {}});
        }
        flying.push_back(std::move(flight));
    };
    auto land = [&](Flight& flight) {
        RolloutResult& result = results[flight.index];
        int keptFrames = -1;
        if (!ReadResult(flight.bytes, result, keptFrames)) {
            result = RolloutResult();
            result.error = "an attempt ended without its result";
        }
        close(flight.fd);
        if (flight.keeps < 0) return;
        State& state = states_[flight.keeps];
        if (keptFrames < 0 || !result.error.empty()) {
            CloseIfOpen(state.control);
            return;
        }
        state.frames = keptFrames;
        for (const TimedPointer& e : attempts[flight.index].events) {
            if (e.frame < keptFrames) state.prefix.push_back(e);
        }
        if (kept) (*kept)[flight.index] = flight.keeps;
    };
    // Attempts from different kept games are started in turn, so that several
    // games' processes make the copies they need at once.
    std::vector<size_t> order;
    {
        std::vector<std::vector<size_t>> byState;
        std::vector<StateId> states;
        for (size_t i = 0; i < attempts.size(); ++i) {
            const size_t at =
                static_cast<size_t>(std::find(states.begin(), states.end(), attempts[i].from) - states.begin());
            if (at == states.size()) {
                states.push_back(attempts[i].from);
                byState.emplace_back();
            }
            byState[at].push_back(i);
        }
        for (size_t round = 0; order.size() < attempts.size(); ++round) {
            for (const std::vector<size_t>& list : byState) {
                if (round < list.size()) order.push_back(list[round]);
            }
        }
    }
    size_t next = 0;
    std::vector<pollfd> polls;
    char chunk[1 << 16];
    while (next < attempts.size() || !flying.empty()) {
        while (static_cast<int>(flying.size()) < jobs_ && next < attempts.size()) launch(order[next++]);
        if (flying.empty()) continue;
        polls.clear();
        for (const Flight& f : flying) polls.push_back({f.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Flight& f = flying[i];
            ssize_t n = read(f.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) f.bytes.append(chunk, static_cast<size_t>(n));
            // A whole result is taken at once: the attempt's process ends on its own time.
            const size_t length = ResultLength(f.bytes);
            if (n > 0 && (length == 0 || f.bytes.size() < length)) continue;
            land(f);
            flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (Flight& f : flying) {  // only after a failed poll
        close(f.fd);
        fail(f.index, "an attempt's result was lost");
    }
    return results;
}

void AttemptPool::Release(StateId state) {
    if (state == kStartState || state < 0 || state >= static_cast<StateId>(states_.size())) return;
    CloseIfOpen(states_[state].control);
    states_[state].prefix.clear();
}

}  // namespace autoplay
