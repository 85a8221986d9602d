// The socket directory: where it is, when it is refused, how names become files, and exclusive
// publishing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <optional>
#include <set>

#include "child_process.h"
#include "test_service.h"
#include "transport/socket_dir.h"

namespace binder_transport {

using binder_base::UniqueFd;

namespace {

// Sets or unsets environment variables for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because the pointer getenv returns need not stay
  // valid after setenv. A null value unsets the variable, which is not the same as setting it to
  // "".
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Kept as a pointer, so the name must outlive this object; the uses here pass string literals.
  const char* name_;
  // Empty when the variable was unset on entry, so that the destructor unsets it again instead of
  // leaving it as "".
  std::optional<std::string> old_;
};

TEST(SocketDirectoryTest, ChosenFromTheEnvironment) {
  const std::string per_user = "/tmp/binder-host-" + std::to_string(::geteuid());
  // A null pointer means the variable is unset, "" that it is set but empty. An empty host_dir
  // falls through to runtime_dir, while a relative one ends the search with an empty result.
  struct Case {
    const char* host_dir;
    const char* runtime_dir;
    std::string expected;
  } const cases[] = {
      {"/srv/binder/", "/run/user/5", "/srv/binder"},
      {"relative/dir", nullptr, ""},  // refused: processes in other directories would not meet
      {nullptr, "/run/user/5", "/run/user/5/binder-host"},
      {"", "/run/user/5/", "/run/user/5/binder-host"},
      {nullptr, "not/absolute", per_user},
      {nullptr, nullptr, per_user},
  };
  for (const Case& c : cases) {
    // Both objects go at the end of each pass, so every row starts from the process's original
    // environment.
    ScopedEnv host("BINDER_HOST_DIR", c.host_dir);
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime_dir);
    EXPECT_EQ(socketDirectoryFromEnvironment(), c.expected)
        << (c.host_dir ? c.host_dir : "(unset)") << " / "
        << (c.runtime_dir ? c.runtime_dir : "(unset)");
  }
}

class PrepareDirectoryTest : public ::testing::Test {
 protected:
  transport_test::ScopedSocketDirectory scratch_;
  std::string path(const char* name) const { return scratch_.path() + "/" + name; }
};

TEST_F(PrepareDirectoryTest, CreatesAMissingDirectoryPrivately) {
  const std::string dir = path("new");
  // With create false the gap is only reported. A directory made here would already exist when the
  // umask is cleared, and the mode check below would prove nothing.
  EXPECT_EQ(prepareSocketDirectory(dir, /*create=*/false), DirectoryState::kMissing);
  ::umask(0);  // the mode must not depend on the caller's umask
  EXPECT_EQ(prepareSocketDirectory(dir, /*create=*/true), DirectoryState::kUsable);
  ::umask(022);
  struct stat st {};
  // lstat does not follow a link, so the mode is that of the entry itself. The mask drops the file
  // type bits: 040700 & 0777 is 0700.
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::rmdir(dir.c_str());
}

TEST_F(PrepareDirectoryTest, RefusesUnsafeDirectories) {
  const std::string good = path("good");
  ASSERT_EQ(::mkdir(good.c_str(), 0700), 0);
  const std::string open_to_group = path("group");
  ASSERT_EQ(::mkdir(open_to_group.c_str(), 0700), 0);
  // chmod ignores the umask, whereas mkdir filters its mode through it: under umask 022 a mkdir
  // with 01777 would lose the write bits for group and others.
  ASSERT_EQ(::chmod(open_to_group.c_str(), 0750), 0);
  const std::string open_to_all = path("world");
  ASSERT_EQ(::mkdir(open_to_all.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(open_to_all.c_str(), 01777), 0);
  const std::string link = path("link");
  // The target passes every check, so a refusal of the link can only come from its being a link.
  ASSERT_EQ(::symlink(good.c_str(), link.c_str()), 0);
  const std::string file = path("file");
  ::close(::creat(file.c_str(), 0600));
  // An empty problem means that socketDirectoryProblem returns "". Otherwise the message repeats
  // the path as it was passed, trailing slash included. That slash matters: lstat on "link/"
  // resolves to the target, so the link has to be recognised in spite of it.
  struct Case {
    std::string dir;
    DirectoryState expected;
    std::string problem;  // what the diagnostics say of it
  } const cases[] = {
      {good, DirectoryState::kUsable, ""},
      {open_to_group, DirectoryState::kUnsafe, " is open to group or others (chmod 700 it)"},
      {open_to_all, DirectoryState::kUnsafe, " is open to group or others (chmod 700 it)"},
      {link, DirectoryState::kUnsafe, " is a symlink"},  // even though it points at a good one
      {link + "/", DirectoryState::kUnsafe, " is a symlink"},
      {link + "/.", DirectoryState::kUnsafe, " ends in \".\" or \"..\""},
      {good + "/../good", DirectoryState::kUsable, ""},
      {file, DirectoryState::kUnsafe, " is not a directory"},
      {"relative", DirectoryState::kUnsafe, " is not an absolute path"},
  };
  for (const Case& c : cases) {
    // The absolute paths all exist already, so create has nothing to make. The call after it still
    // expects the problem, which shows that a refused directory is not repaired on the way.
    EXPECT_EQ(prepareSocketDirectory(c.dir, /*create=*/true), c.expected) << c.dir;
    EXPECT_EQ(socketDirectoryProblem(c.dir),
              c.problem.empty() ? "" : "socket directory " + c.dir + c.problem);
  }
  // Giving a directory to another uid takes root, so this part is skipped for ordinary users. The
  // mode is 0700, which leaves the owner as the only reason to refuse.
  if (::geteuid() == 0) {
    const std::string foreign = path("foreign");
    ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
    EXPECT_EQ(prepareSocketDirectory(foreign, true), DirectoryState::kUnsafe) << "another uid's";
    EXPECT_NE(socketDirectoryProblem(foreign).find(" belongs to uid 12345, not to this user"),
              std::string::npos);
    ::rmdir(foreign.c_str());
  }
  for (const std::string& dir : {good, open_to_group, open_to_all}) ::rmdir(dir.c_str());
}

TEST(InstanceNameTest, EncodesIntoOneSafeFileName) {
  // A slash, a control byte, a byte above ASCII and "%" itself become % and two uppercase hex
  // digits; a dot is escaped only in first place. Escaping "%" keeps "a%2Fb" (a%252Fb) apart from
  // "a/b" (a%2Fb). The name with a NUL is built with its length, 3 + 1 + 4 = 8, since a plain
  // literal would end at the NUL.
  struct Case {
    std::string name;
    std::string expected;
  } const cases[] = {
      {"vendor.tavlo.hardware.zeld.IZeldLbs/default",
       "vendor.tavlo.hardware.zeld.IZeldLbs%2Fdefault"},
      {"..", "%2E."},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
      {".hidden", "%2Ehidden"},
      {"a%2Fb", "a%252Fb"},
      {std::string("nul\0byte", 8), "nul%00byte"},
      {"tab\tnew\nline", "tab%09new%0Aline"},
      {"\xc3\xa9", "%C3%A9"},
      {"plain_name-1.2", "plain_name-1.2"},
  };
  // Collects the encodings of all rows, because two names with one encoding would compete for the
  // same files.
  std::set<std::string> seen;
  for (const Case& c : cases) {
    const std::optional<std::string> encoded = encodeInstanceName(c.name);
    ASSERT_TRUE(encoded) << c.expected;
    EXPECT_EQ(*encoded, c.expected);
    // Without a slash the result stays one path component, and without a leading dot it can be
    // neither "." nor "..".
    EXPECT_EQ(encoded->find('/'), std::string::npos);
    EXPECT_NE(encoded->front(), '.');
    EXPECT_TRUE(seen.insert(*encoded).second) << "collision: " << *encoded;
    EXPECT_EQ(decodeInstanceName(*encoded), c.name) << "what `zeldctl services` shows";
  }
  // Decoding accepts only what encoding produces. If "a%2fb" were accepted next to "a%2Fb", two
  // file names would stand for one instance.
  for (const char* noEncoding : {"a%2", "a%zz", "a%2fb", "a/b", ".x"}) {
    EXPECT_EQ(decodeInstanceName(noEncoding), std::nullopt) << noEncoding;
  }
  EXPECT_FALSE(encodeInstanceName(""));
}

class PublicationTest : public ::testing::Test {
 protected:
  transport_test::ScopedSocketDirectory dir_;
};

TEST_F(PublicationTest, OnePublisherPerNameAndNothingLeftBehind) {
  Publication::Error error = Publication::Error::kNone;
  std::optional<Publication> first = Publication::create(dir_.path(), "svc/a", &error);
  ASSERT_TRUE(first);
  // The whole listing is compared, so a leftover temporary file fails this as surely as a missing
  // one.
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"svc%2Fa.lock", "svc%2Fa.sock"}));
  EXPECT_TRUE(connectToSocket(first->socketPath()));

  EXPECT_FALSE(Publication::create(dir_.path(), "svc/a", &error));
  EXPECT_EQ(error, Publication::Error::kAlreadyPublished);
  EXPECT_TRUE(connectToSocket(first->socketPath())) << "the refused publisher broke the live one";

  // Destroying the publication removes both files and frees the name, which the last line proves
  // by taking it again.
  first.reset();
  EXPECT_TRUE(dir_.entries().empty());
  EXPECT_TRUE(Publication::create(dir_.path(), "svc/a", &error));
}

TEST_F(PublicationTest, StaleSocketOfACrashedPublisherIsReplaced) {
  const std::string path = socketPathFor(dir_.path(), "svc");
  {
    // What a crash leaves: a socket file nobody listens on, and an unlocked lock file.
    UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // bind creates the file, and closing the descriptor does not remove it. After the block the
    // path still exists with no socket behind it.
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(::creat(lockPathFor(dir_.path(), "svc").c_str(), 0600));
  }
  // Confirms the starting point: the file is there but nothing answers.
  EXPECT_FALSE(connectToSocket(path));
  Publication::Error error = Publication::Error::kNone;
  std::optional<Publication> publication = Publication::create(dir_.path(), "svc", &error);
  ASSERT_TRUE(publication);
  EXPECT_TRUE(connectToSocket(path));
}

TEST_F(PublicationTest, RemovesOnlyTheFilesThatAreStillItsOwn) {
  // Someone removes the first publisher's files, and a second publisher takes the name: the
  // first, when it goes, leaves the second's socket and lock alone.
  Publication::Error error = Publication::Error::kNone;
  std::optional<Publication> first = Publication::create(dir_.path(), "svc", &error);
  ASSERT_TRUE(first);
  const std::string socket = socketPathFor(dir_.path(), "svc");
  ASSERT_EQ(::unlink(socket.c_str()), 0);
  ASSERT_EQ(::unlink(lockPathFor(dir_.path(), "svc").c_str()), 0);
  std::optional<Publication> second = Publication::create(dir_.path(), "svc", &error);
  ASSERT_TRUE(second);
  // The paths now name the second publisher's files, so removal by name alone would delete them.
  first.reset();
  EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"svc.lock", "svc.sock"}));
  EXPECT_TRUE(connectToSocket(socket));
  second.reset();
  EXPECT_TRUE(dir_.entries().empty());
}

TEST_F(PublicationTest, NamesTooLongForASocketAddressAreRefused) {
  // With a 108-byte sun_path and a 30-byte directory this gives 108 - 30 - 16 = 62 characters. The
  // socket path is then 30 + 1 + 62 + 5 = 98 bytes, which leaves room for the NUL. The other name
  // fills sun_path before any directory is added.
  const std::string fits(sizeof(sockaddr_un::sun_path) - dir_.path().size() - 16, 'n');
  const std::string too_long(sizeof(sockaddr_un::sun_path), 'n');
  Publication::Error error = Publication::Error::kNone;
  EXPECT_TRUE(Publication::create(dir_.path(), fits, &error));
  EXPECT_FALSE(Publication::create(dir_.path(), too_long, &error));
  EXPECT_EQ(error, Publication::Error::kBadName);
  EXPECT_FALSE(transport_test::checkService(too_long.c_str()).get());
  ndk::SpAIBinder binder = transport_test::makeBinder(transport_test::tokenClass(), nullptr);
  EXPECT_EQ(transport_test::publishService(binder.get(), too_long.c_str()), EX_ILLEGAL_ARGUMENT);
  // The publication that fitted was a temporary and ended with its statement, so an entry found
  // here would come from a refused attempt.
  EXPECT_TRUE(dir_.entries().empty());
}

}  // namespace
}  // namespace binder_transport
