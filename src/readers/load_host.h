// What a reader (and a folder lister) sees of the window that started the
// load: the Open dialog's progress bar and status panels, and the abort
// flag. Readers reach them only through this interface so they run headless
// and in tests. The Open dialog installs its own host; without one a silent
// host serves.
#pragma once

#include <memory>
#include <string>

namespace hv {

class LoadHost {
 public:
  virtual ~LoadHost() = default;
  // ProgressBar1: a maximum not above 0, or a value outside 0..maximum,
  // raises error 380 (invalid property value), as the progress bar does.
  virtual void setProgressMax(float max);
  virtual void setProgressValue(float value);
  virtual float progressMax() const { return max_; }
  virtual float progressValue() const { return value_; }
  // How many steps the bar shows from 0 to its maximum: a reader that moves
  // it line by line may leave out values the bar would show as the last one
  // it was given. 0: every value counts.
  virtual int progressSteps() const { return kProgressSteps; }
  static constexpr int kProgressSteps = 10000;
  // StatusBar1 panels of the Open dialog, numbered from 1.
  virtual void setStatusText(int panel, const std::string& text) {}

 private:
  float max_ = 100.0f;
  float value_ = 0.0f;
};

LoadHost& loadHost();
std::unique_ptr<LoadHost> installLoadHost(std::unique_ptr<LoadHost> host);

// Set when the user presses the Open dialog's exit button while securities
// load; readers test it once per bar.
namespace detail {
inline bool abortLoading = false;
}  // namespace detail
inline bool& AbortLoading() { return detail::abortLoading; }

// Set by a reader that has shown a message of its own saying why its load
// gave no bars, so that the Open dialog adds none; the dialog clears it
// before each load.
namespace detail {
inline bool loadFailureShown = false;
}  // namespace detail
inline bool& LoadFailureShown() { return detail::loadFailureShown; }

}  // namespace hv
