// Where the model's trace files go. run_model writes OUT and the model its
// wbmodel.out in the current folder; a caller that wants them elsewhere (the
// runner's trace folder, a private one for runs nobody reads) enters that
// folder around its runs. Paths relative to the folder left keep their
// meaning outside the runs only.
#pragma once

#include <string>

// The current folder changed to `folder` for the object's life, and back.
class InFolder {
  public:
    explicit InFolder(const char* folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
    bool entered() const { return entered_; }

  private:
    int back_;
    bool entered_;
};

// A private folder made under $TMPDIR (else /tmp), removed with what it holds
// when the object goes.
class TemporaryFolder {
  public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    // 1 when made; 0 with the pattern tried in path() and errno set.
    int make();
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
    bool made_ = false;
};
