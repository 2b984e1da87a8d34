/*
 * Carries out the POSIX side of the file and process helpers. Whole-file reads go through
 * ReadWhole, and atomic saves go through a hidden temporary made by CreateTempBeside, which is
 * then flushed and renamed over the target. The stream functions are thin wrappers over raw
 * descriptors, and the process and library functions wrap posix_spawn, waitpid and dlopen. Native
 * turns each UTF-16 name into UTF-8 just before the system call. Failures either travel as a
 * TQvFileResult carrying errno, or are left in errno for LastOSErrorText to read.
 */
#include "platform/uQvFiles.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/uQvPaths.h"

// Handed to posix_spawn so the child receives this program's current environment.
extern char** environ;

namespace {

std::string Native(std::u16string_view S) { return StringToUtf8(S); }

// A write may accept fewer bytes than asked, so the loop advances past what was written and
// retries on EINTR. Any other error returns false with errno left set, which callers copy into
// their results.
bool WriteAll(int Fd, const char* P, size_t N) {
    while (N > 0) {
        const ssize_t W = ::write(Fd, P, N);
        if (W < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        P += W;
        N -= static_cast<size_t>(W);
    }
    return true;
}

// Closes Fd and gives Result, keeping the error code of the failure.
TQvFileResult CloseWith(int Fd, TQvFileResult Result) {
    ::close(Fd);
    return Result;
}

// Shared by the std::string and std::vector<uint8_t> overloads; both buffers offer reserve, insert
// and size.
template <typename TBuffer>
TQvFileResult ReadWhole(const String& FileName, TBuffer& Data, size_t MaxSize, bool FollowLinks) {
    // O_NONBLOCK: opening a FIFO without writer, or a device, must not wait; fstat then
    // refuses anything that is not a regular file before a read could wait on it.
    const int Fd = ::open(Native(FileName).c_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | (FollowLinks ? 0 : O_NOFOLLOW));
    if (Fd < 0) return {ffOpen, errno};
    struct stat St;
    if (fstat(Fd, &St) != 0) return CloseWith(Fd, {ffRead, errno});
    if (!S_ISREG(St.st_mode)) return CloseWith(Fd, {ffNotRegular, 0});
    // The size from fstat is checked first so an oversized file is refused without reading, but
    // the file can still grow while it is read.
    if (static_cast<uint64_t>(St.st_size) > MaxSize) return CloseWith(Fd, {ffTooLarge, 0});
    TBuffer Buf;
    Buf.reserve(static_cast<size_t>(St.st_size));
    char Chunk[65536];
    while (true) {
        const ssize_t N = ::read(Fd, Chunk, sizeof Chunk);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return CloseWith(Fd, {ffRead, errno});
        // Checked for each chunk because the file may have grown since fstat. For example, with
        // MaxSize 100 and a file that became 150 bytes, the first read of 150 gives 0 + 150 > 100
        // and ffTooLarge.
        if (Buf.size() + static_cast<size_t>(N) > MaxSize) return CloseWith(Fd, {ffTooLarge, 0});
        if (N == 0) break;
        Buf.insert(Buf.end(), Chunk, Chunk + N);
    }
    ::close(Fd);
    // Data is assigned only here, so any failure above leaves the caller's buffer as it was.
    Data = std::move(Buf);
    return {};
}

// A new file beside Target, named ".<name>.<six random characters>", made exclusively (no
// link or file of that name is ever opened) with Mode less the umask.
int CreateTempBeside(const std::string& Target, unsigned Mode, std::string& Temp) {
    // Sixty-two characters; sizeof less one leaves out the terminating null.
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once per thread and then reused, so concurrent saves do not share generator state.
    thread_local std::mt19937 Generator{std::random_device{}()};
    const size_t Slash = Target.find_last_of('/');
    // For "/a/b.txt" the prefix is "/a/.b.txt.", and for "b.txt" it is ".b.txt.", so the temporary
    // is hidden and sits in the target's folder, where rename can replace the target.
    const std::string Prefix = (Slash == std::string::npos ? "" : Target.substr(0, Slash + 1)) + "." +
                               (Slash == std::string::npos ? Target : Target.substr(Slash + 1)) + ".";
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        Temp = Prefix;
        for (int I = 0; I < 6; ++I) Temp += Letters[Generator() % (sizeof Letters - 1)];
        const int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
        // Only a name collision (EEXIST) leads to another try; any other error returns -1 at once
        // with errno from open.
        if (Fd >= 0 || errno != EEXIST) return Fd;
    }
    // After 100 collisions errno still holds EEXIST, which the caller reports as ffCreate.
    return -1;
}

}  // namespace

// ffOpen, ffRead, ffCreate and ffWrite all carry an errno, so the default branch turns the stored
// code into the system's text.
String TQvFileResult::Reason() const {
    switch (FFailure) {
        case ffNone:
            return String();
        case ffNotRegular:
            return u"Not a regular file";
        case ffTooLarge:
            return u"File too large";
        default:
            return Utf8ToString(std::strerror(FErrorCode));
    }
}

TQvFileResult ReadFileBytes(const String& FileName, std::string& Data, size_t MaxSize, bool FollowLinks) {
    return ReadWhole(FileName, Data, MaxSize, FollowLinks);
}

TQvFileResult ReadFileBytes(const String& FileName, std::vector<uint8_t>& Data, size_t MaxSize,
                            bool FollowLinks) {
    return ReadWhole(FileName, Data, MaxSize, FollowLinks);
}

TQvFileResult WriteFileAtomic(const String& FileName, std::string_view Data, unsigned Mode) {
    const std::string Target = Native(FileName);
    // An empty name is reported as ENOENT and a name ending in '/' as EISDIR, both before anything
    // is created.
    if (Target.empty() || Target.back() == '/') return {ffCreate, Target.empty() ? ENOENT : EISDIR};
    // Only a regular file is replaced: a link stays a link (and what it names stays as it
    // was), and nothing takes the place of a folder, FIFO or device.
    struct stat Old;
    // lstat looks at the link itself, not its target. A missing file simply leaves Exists false,
    // and the new file then keeps Mode less the umask.
    const bool Exists = lstat(Target.c_str(), &Old) == 0;
    if (Exists && !S_ISREG(Old.st_mode)) return {ffNotRegular, 0};
    std::string Temp;
    const int Fd = CreateTempBeside(Target, Mode, Temp);
    if (Fd < 0) return {ffCreate, errno};
    TQvFileResult Result;
    // The new file takes the old one's owner and mode, so a save changes only the content.
    // The owner goes first: changing it may clear the set-id bits the mode then restores.
    struct stat New;
    // fchown is called only when the owner differs, so saving a file one already owns never needs
    // the privilege that changing an owner can require.
    if (Exists && fstat(Fd, &New) == 0 && (New.st_uid != Old.st_uid || New.st_gid != Old.st_gid) &&
        fchown(Fd, Old.st_uid, Old.st_gid) != 0)
        Result = {ffCreate, errno};
    // The mask keeps the permission, set-id and sticky bits and drops the file-type bits of
    // st_mode.
    if (Result.Ok() && Exists && fchmod(Fd, Old.st_mode & 07777) != 0) Result = {ffCreate, errno};
    // fsync runs before the rename, so the name never points at content that is not yet on disk.
    if (Result.Ok() && (!WriteAll(Fd, Data.data(), Data.size()) || fsync(Fd) != 0)) Result = {ffWrite, errno};
    // A failing close is recorded only when nothing failed earlier, so the first error is the one
    // reported.
    if (::close(Fd) != 0 && Result.Ok()) Result = {ffWrite, errno};
    if (Result.Ok() && rename(Temp.c_str(), Target.c_str()) != 0) Result = {ffWrite, errno};
    if (!Result.Ok()) {
        // Removing the temporary on every failure path leaves the old file untouched and no stray
        // file behind.
        unlink(Temp.c_str());
        return Result;
    }
    // Make the rename itself durable.
    const size_t Slash = Target.find_last_of('/');
    // "/x" gives "/", "a/b" gives "a", and a bare "b" gives ".".
    const std::string Dir = Slash == std::string::npos ? "." : (Slash == 0 ? "/" : Target.substr(0, Slash));
    const int DirFd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to open or sync the folder is ignored; the content is already in place, so the
    // result stays a success.
    if (DirFd >= 0) {
        fsync(DirFd);
        ::close(DirFd);
    }
    return Result;
}

// Makes each prefix ending before a '/', then the whole path. For "/a/b" it tries "/a" and then
// "/a/b"; starting the search at index 1 skips the root slash. EEXIST is ignored at each step, and
// the closing DirectoryExists check catches a prefix that exists but is not a folder.
bool ForceDirectories(const String& Directory, unsigned Mode) {
    std::string Dir = Native(ExcludeTrailingPathDelimiter(Directory));
    if (Dir.empty()) return false;
    size_t Pos = 0;
    while (true) {
        Pos = Dir.find('/', Pos + 1);
        const std::string Part = Dir.substr(0, Pos);
        if (!Part.empty() && mkdir(Part.c_str(), Mode) != 0 && errno != EEXIST) return false;
        if (Pos == std::string::npos) break;
    }
    return DirectoryExists(Directory);
}

bool DeleteFile(const String& FileName) { return unlink(Native(FileName).c_str()) == 0; }

// Only the low two bits of Mode select the access; other bits are ignored. A directory is refused,
// with errno set to EISDIR.
intptr_t FileOpen(const String& FileName, int Mode) {
    int Flags = O_RDONLY;
    if ((Mode & 3) == fmOpenWrite) Flags = O_WRONLY;
    if ((Mode & 3) == fmOpenReadWrite) Flags = O_RDWR;
    const int Fd = ::open(Native(FileName).c_str(), Flags | O_CLOEXEC);
    if (Fd < 0) return -1;
    struct stat St;
    if (fstat(Fd, &St) != 0 || S_ISDIR(St.st_mode)) {
        ::close(Fd);
        errno = EISDIR;
        return -1;
    }
    return Fd;
}

intptr_t FileCreate(const String& FileName) {
    // 0666 less the umask applies only when the file is created; an existing file is truncated and
    // keeps its mode.
    const int Fd = ::open(Native(FileName).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return Fd < 0 ? -1 : Fd;
}

// Keeps reading until Count bytes arrive or end of file. An error after some bytes returns the
// bytes read so far, and -1 comes only when nothing was read.
int64_t FileRead(intptr_t Handle, void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    int64_t Total = 0;
    while (Total < Count) {
        const ssize_t N = ::read(static_cast<int>(Handle), static_cast<char*>(Buffer) + Total,
                                 static_cast<size_t>(Count - Total));
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return Total > 0 ? Total : -1;
        if (N == 0) break;
        Total += N;
    }
    return Total;
}

// Returns Count or -1: a failure part way reports -1 even if some bytes were already written.
int64_t FileWrite(intptr_t Handle, const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    return WriteAll(static_cast<int>(Handle), static_cast<const char*>(Buffer), static_cast<size_t>(Count))
               ? Count
               : -1;
}

int64_t FileSeek(intptr_t Handle, int64_t Offset, int Origin) {
    // Any Origin other than soFromCurrent or soFromEnd seeks from the start.
    const int Whence = Origin == soFromCurrent ? SEEK_CUR : (Origin == soFromEnd ? SEEK_END : SEEK_SET);
    return lseek(static_cast<int>(Handle), Offset, Whence);
}

bool FileTruncate(intptr_t Handle, int64_t Size) { return ftruncate(static_cast<int>(Handle), Size) == 0; }

void FileClose(intptr_t Handle) {
    // The -1 failure marker and any other negative handle are ignored.
    if (Handle >= 0) ::close(static_cast<int>(Handle));
}

String LastOSErrorText() { return Utf8ToString(std::strerror(errno)); }

int SpawnProcess(const String& Program, const std::vector<String>& Arguments, bool NewSession) {
    std::vector<std::string> Texts;
    Texts.reserve(Arguments.size() + 1);
    Texts.push_back(Native(Program));
    for (const String& A : Arguments) Texts.push_back(Native(A));
    std::vector<char*> Argv;
    // Pointers are taken only after every string is in Texts, so later growth of Texts cannot
    // invalidate them; Texts must outlive the spawn call.
    for (std::string& T : Texts) Argv.push_back(T.data());
    // argv must end with a null pointer.
    Argv.push_back(nullptr);

    // The child must not inherit what this program blocks or ignores (an ignored SIGPIPE
    // would survive the exec).
    posix_spawnattr_t Attr;
    if (int E = posix_spawnattr_init(&Attr); E != 0) {
        errno = E;
        return -1;
    }
    sigset_t None, All;
    sigemptyset(&None);
    sigfillset(&All);
    posix_spawnattr_setsigmask(&Attr, &None);
    posix_spawnattr_setsigdefault(&Attr, &All);
    short Flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (NewSession) Flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&Attr, Flags);
    pid_t Pid = -1;
    // A name without '/' goes through posix_spawnp, which searches PATH; any name with '/' is used
    // as given.
    const bool Search = Texts[0].find('/') == std::string::npos;
    const int E = Search ? posix_spawnp(&Pid, Texts[0].c_str(), nullptr, &Attr, Argv.data(), environ)
                         : posix_spawn(&Pid, Texts[0].c_str(), nullptr, &Attr, Argv.data(), environ);
    // The attributes are destroyed on success and failure alike.
    posix_spawnattr_destroy(&Attr);
    if (E != 0) {
        errno = E;
        return -1;
    }
    // Until WaitForProcess or ProcessEnded collects the child, it remains a zombie once it ends.
    return Pid;
}

bool ProcessEnded(int ProcessId) {
    int Status = 0;
    // With WNOHANG the call returns 0 while the child runs. Returning its pid means it has just
    // been collected, and ECHILD means there is nothing left to collect. Any other error reports
    // false.
    const pid_t R = waitpid(ProcessId, &Status, WNOHANG);
    return R == ProcessId || (R < 0 && errno == ECHILD);
}

int WaitForProcess(int ProcessId) {
    int Status = 0;
    pid_t R;
    do {
        // Retried while a signal interrupts the wait.
        R = waitpid(ProcessId, &Status, 0);
    } while (R < 0 && errno == EINTR);
    // A wait error, or an end by signal rather than exit, gives -1.
    if (R < 0 || !WIFEXITED(Status)) return -1;
    return WEXITSTATUS(Status);
}

void* LoadLibraryAt(const String& FileName, String& Problem) {
    // Rejecting relative names keeps dlopen from consulting its library search path.
    if (FileName.empty() || FileName[0] != u'/') {
        Problem = u"not an absolute path: " + FileName;
        return nullptr;
    }
    void* Library = dlopen(Native(FileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (Library == nullptr) {
        // dlerror's text is preferred; the generic message is used only when it has none.
        const char* Error = dlerror();
        Problem = Error != nullptr ? Utf8ToString(Error) : String(u"cannot be loaded: ") + FileName;
    }
    return Library;
}

void* LibrarySymbol(void* Library, const char* Name) {
    // A null library gives nullptr without calling dlsym.
    return Library != nullptr ? dlsym(Library, Name) : nullptr;
}
