// The client half of zeld_demo: what it asks zeldd, and the transcript it prints.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

namespace demo {

// A step did not do what it should; the message says what happened.
class StepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The readable account of the run, on stdout. Each step is announced before it runs, so that
// a failure names the step it happened in.
class Transcript {
 public:
  void begin(std::string step);
  void step(const std::string& what);  // a step that is done at once
  void ok(const std::string& what);    // the current step worked
  void note(const std::string& what);  // an indented detail line
  void skipped(const std::string& why);
  void fail(const std::string& why) const;
  void done() const;

 private:
  std::string current_ = "starting zeldd";
  int skippedSteps_ = 0;
};

// The fused geofence walk: interface, callback, two geofences, their add results, a location
// that enters one of them and the transition it causes.
void runGeofenceStory(Transcript& transcript, const std::shared_ptr<zeld::IZeldLbs>& root);

// Version and hash of the root and of each of the sixteen feature interfaces.
void runIdentityTour(Transcript& transcript, const std::shared_ptr<zeld::IZeldLbs>& root);

}  // namespace demo
