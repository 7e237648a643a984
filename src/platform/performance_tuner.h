// Frame-time telemetry of the phone's performance-tuning service: the game starts a tuner with its
// fidelity parameters and an annotation of what is on screen, and the service uploads frame-time
// histograms now and then. The desktop has no such service: its stand-in records what it was given
// and reports each upload that a test or the development menu asks for.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dravik {

struct PerformanceTunerSettings {
  std::string fidelity;    // the quality level the game runs at, as a name ("High")
  std::string annotation;  // what is shown ("Menu", "Race")
  int targetFps = 60;
};

class PerformanceTuner {
 public:
  virtual ~PerformanceTuner() = default;
  // Starts collecting; the code is 0 on success, another value names the platform's error.
  virtual int Start(const PerformanceTunerSettings& settings) = 0;
  virtual void SetAnnotation(const std::string& annotation) = 0;
  // Called after each upload with the number of frames it held.
  std::function<void(int frames)> onUpload;
};

class DesktopPerformanceTuner final : public PerformanceTuner {
 public:
  int Start(const PerformanceTunerSettings& settings) override;
  void SetAnnotation(const std::string& annotation) override { annotations.push_back(annotation); }
  // The stand-in's "upload": reports the frames counted since the last one.
  void Upload(int frames);

  const std::vector<PerformanceTunerSettings>& Starts() const { return starts; }
  const std::vector<std::string>& Annotations() const { return annotations; }
  int Uploads() const { return uploads; }

 private:
  std::vector<PerformanceTunerSettings> starts;
  std::vector<std::string> annotations;
  int uploads = 0;
};

}  // namespace dravik
