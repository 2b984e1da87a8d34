/*
 * Works out the program's own folders and takes path names apart. AppPath reads /proc/self/exe
 * once per process. GetTempPath settles once on the first of three candidate folders that is or
 * can be made private (a real directory, owned by the effective user, mode 0700), and falls back
 * to mkdtemp; a folder set by SetTempPathForTests takes precedence while it is set. The name
 * helpers accept both '/' and '\' as separators, and the stat-based checks turn the UTF-16 names
 * into UTF-8 first.
 */
#include "platform/uQvPaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/uQvFiles.h"
#include "platform/uQvUnicodeCase.h"

namespace {

bool IsDelim(char16_t C) { return C == u'/' || C == u'\\'; }

// Scans from the end and gives the index of the last separator, or npos when there is none:
// "a/b\c" gives 3.
size_t LastDelim(std::u16string_view S) {
    for (size_t I = S.size(); I > 0; --I)
        if (IsDelim(S[I - 1])) return I - 1;
    return std::u16string_view::npos;
}

std::string Native(std::u16string_view S) { return StringToUtf8(S); }

// An empty optional means no test folder is set.
std::optional<String>& TestTempPath() {
    static std::optional<String> Path;
    return Path;
}

// A folder we may keep private files in: a real directory (lstat, so not a link), owned by
// us, with no access for others (tightened to 0700 when it was wider).
bool IsPrivateDir(const std::string& Dir) {
    struct stat St;
    if (lstat(Dir.c_str(), &St) != 0) return false;
    // The owner is compared with the effective user id, the same id that names the /tmp candidate.
    if (!S_ISDIR(St.st_mode) || St.st_uid != geteuid()) return false;
    if ((St.st_mode & 077) != 0 && chmod(Dir.c_str(), 0700) != 0) return false;
    return true;
}

bool MakePrivateDir(const std::string& Dir) {
    // EEXIST is accepted here because an existing folder is judged afterwards by IsPrivateDir.
    if (mkdir(Dir.c_str(), 0700) != 0 && errno != EEXIST) {
        // The parents may be missing (a fresh ~/.cache): create them for this user only.
        const size_t Slash = Dir.find_last_of('/');
        // Only a missing parent (ENOENT) is worth a second try; Slash at 0 means the parent is the
        // root, which cannot be missing.
        if (errno != ENOENT || Slash == std::string::npos || Slash == 0) return false;
        if (!ForceDirectories(Utf8ToString(Dir.substr(0, Slash)), 0700)) return false;
        if (mkdir(Dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // Checked even after a fresh mkdir, since the name may already have held a link or another
    // user's folder.
    return IsPrivateDir(Dir);
}

String EnvValue(const char* Name) {
    const char* V = std::getenv(Name);
    return V != nullptr ? Utf8ToString(V) : String();
}

std::string AbsoluteDir(const String& Dir) {
    std::string S = StringToUtf8(Dir);
    if (S.empty() || S[0] != '/') return {};  // relative values are ignored, as XDG asks
    while (S.size() > 1 && S.back() == '/') S.pop_back();
    return S == "/" ? std::string() : S;
}

}  // namespace

String AppPath() {
    // Worked out once per process. readlink does not end the text with a NUL, so the buffer is cut
    // to the N bytes it returned.
    static const String Path = [] {
        std::string Buf(4096, '\0');
        const ssize_t N = readlink("/proc/self/exe", Buf.data(), Buf.size() - 1);
        if (N <= 0) return String(u"./");
        Buf.resize(static_cast<size_t>(N));
        // Keeps everything through the last '/': "/opt/app/bin/viewer" gives "/opt/app/bin/".
        return ExtractFilePath(Utf8ToString(Buf));
    }();
    return Path;
}

String AppImagesPath() { return AppPath() + u"Images" + PathDelim; }

String PrivateTempFolder(const String& CacheHome, const String& Home, const String& TmpDir) {
    // The user id in the /tmp name keeps users who share one temp folder apart, e.g.
    // "/tmp/varnoth-1000".
    const std::string Uid = std::to_string(geteuid());
    std::string Candidates[3];
    if (std::string X = AbsoluteDir(CacheHome); !X.empty()) Candidates[0] = X + "/varnoth";
    if (std::string H = AbsoluteDir(Home); !H.empty()) Candidates[1] = H + "/.cache/varnoth";
    std::string Tmp = AbsoluteDir(TmpDir);
    if (Tmp.empty()) Tmp = "/tmp";
    Candidates[2] = Tmp + "/varnoth-" + Uid;
    for (const std::string& C : Candidates)
        if (!C.empty() && MakePrivateDir(C)) return Utf8ToString(C + "/");
    // Someone else holds the usual name: take a fresh folder of our own.
    for (const std::string& Base : {Tmp, std::string("/tmp")}) {
        // mkdtemp swaps the six X's for unique characters and creates the folder with mode 0700.
        // Tmp is tried first, then "/tmp".
        std::string Fresh = Base + "/varnoth-" + Uid + "-XXXXXX";
        if (mkdtemp(Fresh.data()) != nullptr) return Utf8ToString(Fresh + "/");
    }
    return u"/tmp/";  // last resort; every file written there is created 0600
}

String GetTempPath() {
    // The test folder is checked ahead of the cached one, so tests can switch folders even after
    // the real one has been worked out.
    if (TestTempPath()) return *TestTempPath();
    // The environment is read only on the first call; later changes to it are not seen.
    static const String Path =
        PrivateTempFolder(EnvValue("XDG_CACHE_HOME"), EnvValue("HOME"), EnvValue("TMPDIR"));
    return Path;
}

String AppTempPath() { return GetTempPath(); }

void SetTempPathForTests(const String& Folder) {
    if (Folder.empty())
        TestTempPath().reset();
    else
        TestTempPath() = IncludeTrailingPathDelimiter(Folder);
}

String ExtractFilePath(std::u16string_view FileName) {
    const size_t P = LastDelim(FileName);
    return P == std::u16string_view::npos ? String() : String(FileName.substr(0, P + 1));
}

String ExtractFileName(std::u16string_view FileName) {
    const size_t P = LastDelim(FileName);
    return String(P == std::u16string_view::npos ? FileName : FileName.substr(P + 1));
}

String ExtractFileExt(std::u16string_view FileName) {
    // Start stops a dot in a folder name from counting: in "v1.2/readme" the dot is at 2, before
    // Start 5, so there is no extension. ".bashrc" gives ".bashrc".
    const size_t Start = LastDelim(FileName) == std::u16string_view::npos ? 0 : LastDelim(FileName) + 1;
    const size_t Dot = FileName.rfind(u'.');
    if (Dot == std::u16string_view::npos || Dot < Start) return String();
    return String(FileName.substr(Dot));
}

String ChangeFileExt(std::u16string_view FileName, std::u16string_view Extension) {
    const String Ext = ExtractFileExt(FileName);
    // Cuts the old extension's length off the end: "a.txt" with ".ini" gives "a.ini"; a name with
    // no extension just has Extension appended.
    return String(FileName.substr(0, FileName.size() - Ext.size())) + String(Extension);
}

String IncludeTrailingPathDelimiter(std::u16string_view Path) {
    String R(Path);
    // An empty path becomes "/".
    if (R.empty() || !IsDelim(R.back())) R.push_back(PathDelim);
    return R;
}

String ExcludeTrailingPathDelimiter(std::u16string_view Path) {
    String R(Path);
    // A lone "/" is kept, and only one separator is removed: "a//" gives "a/".
    if (R.size() > 1 && IsDelim(R.back())) R.pop_back();
    return R;
}

String CombinePath(std::u16string_view First, std::u16string_view Second) {
    // "a" and "b" give "a/b"; an empty First gives Second unchanged.
    if (!Second.empty() && IsDelim(Second[0])) return String(Second);
    if (First.empty()) return String(Second);
    return IncludeTrailingPathDelimiter(First) + String(Second);
}

bool FileExists(const String& FileName) {
    struct stat St;
    // stat follows links, so a link to a file counts as a file.
    return !FileName.empty() && stat(Native(FileName).c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool PathExists(const String& Path) {
    struct stat St;
    return !Path.empty() && lstat(Native(Path).c_str(), &St) == 0;
}

TQvFileStamp FileStamp(const String& FileName) {
    struct stat St;
    if (FileName.empty() || lstat(Native(FileName).c_str(), &St) != 0) return {};
    // Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
    auto Ns = [](const timespec& T) { return int64_t{T.tv_sec} * 1000000000 + T.tv_nsec; };
    return {static_cast<uint64_t>(St.st_dev), static_cast<uint64_t>(St.st_ino), static_cast<int64_t>(St.st_size),
            Ns(St.st_mtim), Ns(St.st_ctim)};
}

bool DirectoryExists(const String& Directory) {
    struct stat St;
    return !Directory.empty() && stat(Native(Directory).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

String FindFileNoCase(const String& FileName) {
    // An exact match skips reading the folder.
    if (FileExists(FileName)) return FileName;
    const String Folder = ExtractFilePath(FileName);
    const String Name = ExtractFileName(FileName);
    if (Name.empty()) return String();
    // A name with no folder part is looked up in the current directory.
    DIR* D = opendir(Folder.empty() ? "." : Native(Folder).c_str());
    if (D == nullptr) return String();
    String Found;
    while (dirent* E = readdir(D)) {
        const String Candidate = Utf8ToString(E->d_name);
        // The first case-insensitive match in readdir's order wins; FileExists rules out a
        // directory whose name matches.
        if (AnsiSameText(Candidate, Name) && FileExists(Folder + Candidate)) {
            Found = Folder + Candidate;
            break;
        }
    }
    // Reached after the break as well, so the handle is closed whether or not a match was found.
    closedir(D);
    return Found;
}
