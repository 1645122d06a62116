#pragma once
// Everything a test writes goes below one folder of its own process: made on first use under
// the temporary folder ($TMPDIR, but /var/tmp for /tmp, whose paths the program reads in a
// brain note as its own private temporary folder's), open to this user alone and unique to the
// process, so that two runs of the suite in one build folder, or one test run twice at once,
// never meet, and nothing lands in the build or source tree. When the process ends the
// folder goes, all but the files kept for a person to look at (XELO_KEEP_TEST_FOLDERS=1
// keeps all of it).
#include <filesystem>
#include <string>

// The process's own folder.
std::filesystem::path testFolder();

// A fresh, empty folder `name` inside it (what an earlier test of the process left there is
// removed first); `name` may hold folders of its own ("homes/first").
std::filesystem::path testFolder(const std::string& name);

// Images and documents the tests write for a person to look at: <testFolder()>/output/<area>/,
// kept when the process ends. The first use in a process prints where it is.
std::filesystem::path testOutputFolder(const std::string& area);

// The full path of one such file, as a string for the writers that take one.
std::string testOutputPath(const std::string& area, const std::string& name);

// `text` as one word for sh: in single quotes, each quote in it written as '\''. Paths go
// into commands through it, since a checkout's path may hold spaces and quotes.
std::string shellQuoted(const std::string& text);
