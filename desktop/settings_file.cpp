/*
 * Reads and replaces small settings files, and edits their "key=value" lines as plain text. A
 * caller changing settings would read the text, pass it through SetKeyLines and save the result;
 * the text functions touch no file, and the file functions know nothing of keys. Loading gathers
 * the data aside and hands it over only when complete. Saving follows links to the real file,
 * fills a temporary file next to it and renames that as the last step, so a failure before then
 * leaves the old file untouched.
 */
#include "settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Where a link points, taken from the folder the link is in when it is relative.
std::string LinkTarget(const std::string& link) {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    if (n < 0) return {};
    // readlink() cuts a long target short without an error, so a completely filled buffer may hold
    // only part of it; the loop then doubles the buffer and asks again.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string target(buf.data(), static_cast<size_t>(n));
      if (target.empty() || target[0] == '/') return target;
      const size_t slash = link.rfind('/');
      // A link /a/b/link holding "c" gives /a/b/c, because the text up to and including the slash
      // is kept.
      return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
    }
    buf.resize(buf.size() * 2);
  }
}

// The file a save replaces: through any chain of links to the file at its end.
std::string SaveTarget(const std::string& path) {
  std::string at = path;
  // The limit ends the walk when links point at each other in a circle.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    const std::string next = LinkTarget(at);
    if (next.empty()) return at;
    at = next;
  }
  return at;
}

mode_t NewFileMode() {
  // The mask can be read only by setting it, so the second call puts it straight back. A mask of
  // 022 gives new files mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SettingsRead ReadSettingsFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Kept at once, since the lstat() below may change errno.
    const int why = errno;
    struct stat st;
    // open() follows links while lstat() does not: ENOENT from the first and a link found by the
    // second mean a link pointing nowhere. That is Unreadable, with a message, and not Missing.
    if (why == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      error = path + " is a link to " + LinkTarget(path) + ", which does not exist";
      return SettingsRead::Unreadable;
    }
    if (why == ENOENT) return SettingsRead::Missing;
    error = path + " cannot be read: " + Reason(why);
    return SettingsRead::Unreadable;
  }
  struct stat st;
  // A folder can be opened for reading too, so the type is checked, and on the open descriptor
  // rather than the path, which could have come to name another file.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = path + " is not a file";
    return SettingsRead::Unreadable;
  }
  // Read no more than the limit and one byte: that is enough to know the file is too large,
  // whatever its size says.
  std::string data;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      ::close(fd);
      error = path + " cannot be read: " + Reason(why);
      return SettingsRead::Unreadable;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
    if (data.size() > kMaxSettingsFileBytes) {
      ::close(fd);
      error = path + " is larger than " + std::to_string(kMaxSettingsFileBytes >> 20) +
              " MiB, which no settings file is";
      return SettingsRead::Unreadable;
    }
  }
  ::close(fd);
  text = std::move(data);
  return SettingsRead::Read;
}

bool SaveSettingsFile(const std::string& path, const std::string& text, std::string& error) {
  error.clear();
  const std::string target = SaveTarget(path);
  const size_t slash = target.rfind('/');
  // The temporary file must lie in the target's own folder, because rename() cannot move a file to
  // another file system.
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // The error number is passed by value, so the unlink() here cannot change the reason reported.
  auto fail = [&](const std::string& temp, int why) {
    if (!temp.empty()) ::unlink(temp.c_str());
    error = "cannot save " + path + ": " + Reason(why);
    return false;
  };

  struct stat old;
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  // A name no other process uses, so two copies of a game saving at once never share one.
  std::string pattern = folder + "/." + name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail({}, errno);
  const std::string tempName(temp.data());

  size_t done = 0;
  // write() may take only part of the text; done marks where the next call goes on.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      ::close(fd);
      return fail(tempName, why);
    }
    done += static_cast<size_t>(n);
  }
  // mkstemp() makes the file readable by its owner alone, so the wanted mode is set here. The
  // flush comes before the rename, so that the name does not reach a file whose text is not yet on
  // the disk.
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    const int why = errno;
    ::close(fd);
    return fail(tempName, why);
  }
  // Some file systems report a failed write only on close, so this result too is checked before
  // the old file is replaced.
  if (::close(fd) != 0) return fail(tempName, errno);
  if (::rename(tempName.c_str(), target.c_str()) != 0) return fail(tempName, errno);
  return true;
}

namespace {

std::string Trimmed(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && (s[first] == ' ' || s[first] == '\t' || s[first] == '\r')) ++first;
  while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\t' || s[last - 1] == '\r')) --last;
  return s.substr(first, last - first);
}

// The lines of a text without their "\n" (a "\r" before it stays with the line).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  // Empty text gives no lines, and a final "\n" adds no empty line: after "a\n" pos is 2, the
  // size, and the loop ends.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

bool IsComment(const std::string& line) {
  const std::string t = Trimmed(line);
  return !t.empty() && (t[0] == '#' || t[0] == ';');
}

}  // namespace

std::vector<std::pair<std::string, std::string>> KeyLines(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& line : Lines(text)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || IsComment(line)) continue;
    // The first "=" divides the line, so "a=b=c" gives the key "a" and the value "b=c".
    pairs.emplace_back(Trimmed(line.substr(0, eq)), Trimmed(line.substr(eq + 1)));
  }
  return pairs;
}

std::string SetKeyLines(const std::string& text,
                        const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<std::string> lines = Lines(text);
  // The first line decides the ending of appended lines only; a line already there keeps its own
  // "\r".
  const bool crlf = !lines.empty() && !lines[0].empty() && lines[0].back() == '\r';
  const std::string end = crlf ? "\r\n" : "\n";
  std::vector<bool> done(values.size(), false);
  std::string out;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    std::string written = line;
    if (eq != std::string::npos && !IsComment(line)) {
      // The blanks matter only for the comparison: with a new value of 5, " vol = 3" is written
      // back as "vol=5".
      const std::string key = Trimmed(line.substr(0, eq));
      for (size_t i = 0; i < values.size(); ++i)
        if (values[i].first == key) {
          written = values[i].first + "=" + values[i].second + (line.back() == '\r' ? "\r" : "");
          done[i] = true;
          break;
        }
    }
    out += written + "\n";
  }
  for (size_t i = 0; i < values.size(); ++i)
    if (!done[i]) out += values[i].first + "=" + values[i].second + end;
  return out;
}

}  // namespace desktop
