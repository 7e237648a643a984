// Shader programs, written as GLSL ES 3.00 text in content/shaders/NAME.glsl. One file holds both
// stages: the vertex stage sits under `#ifdef VERTEX`, the fragment stage under `#ifdef FRAGMENT`,
// and the shared prelude (content/shaders/common.glsl: the renderer's uniforms, fog, shadows) comes
// first. A line `#include "NAME.glsl"` pulls in a shared stage from the same folder. Keywords are
// #defines: each set of keywords is a variant, compiled when first drawn or warmed up ahead of time.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"

namespace dravik {

// A shader that can't be read or compiled; the message names it.
class ShaderError : public EngineError {
 public:
  using EngineError::EngineError;
};

// A shader and keyword set to compile ahead of time.
struct ShaderVariant {
  std::string shader;
  std::vector<std::string> keywords;
};

class Shader {
 public:
  // The shader of this name, read from the shader folder the first time. Throws ShaderError.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // A shader from source text, with the prelude put in front.
  static std::shared_ptr<Shader> FromSource(std::string name, std::string source);
  // Compiles the variants now (the renderer must exist). Throws ShaderError on the first failure.
  static void WarmUp(const std::vector<ShaderVariant>& variants);
  // $DRAVIK_CONTENT_DIR/shaders if set, else the source tree's content/shaders.
  static std::filesystem::path Folder();

  Shader(std::string name, std::string source);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& Name() const { return name; }
  const std::string& Source() const { return source; }
  // Whether the source declares a uniform of this name (a property a material may set).
  bool HasProperty(std::string_view property) const;
  const std::vector<std::string>& PropertyNames() const { return properties; }

  // Compiled programs, one per keyword set; the renderer keeps them.
  struct Variants;
  Variants& DeviceVariants() const { return *variants; }

 private:
  std::string name;
  std::string source;
  std::vector<std::string> properties;
  std::unique_ptr<Variants> variants;
};

}  // namespace dravik
