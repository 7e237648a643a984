// Inside the renderer: compiled shader variants with their uniform slots. No graphics-library types
// appear here; handles and enums are plain integers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/shader.h"

namespace dravik {

struct GlUniform {
  std::string name;
  int location = -1;
  uint32_t type = 0;
  int unit = -1;  // samplers: their texture unit
  int size = 1;   // array length
};

// Locations of the renderer's own uniforms, -1 when a program does not use one.
struct GlBuiltins {
  int model = -1, normalMatrix = -1, viewProj = -1, cameraPos = -1, sunDir = -1, sunColor = -1, ambient = -1,
      fogColor = -1, fogParams = -1, pointPos = -1, pointColor = -1, pointCount = -1, time = -1, shadowMap = -1,
      shadowMatrix = -1, shadowParams = -1, invViewProj = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1,
      screen = -1, reflection = -1, shadowNormalOffset = -1, mode = -1, chromaKey = -1, grade = -1, tint = -1,
      step = -1, inScene = -1, clipRect = -1;
};

struct GlProgram {
  uint32_t id = 0;
  bool failed = false;
  std::vector<GlUniform> properties;  // material and global values (names without the u_ prefix)
  GlBuiltins builtins;
  mutable uint64_t passStamp = 0;  // the pass whose uniforms were last set
};

struct Shader::Variants {
  std::map<std::string, std::unique_ptr<GlProgram>, std::less<>> programs;
  uint32_t context = 0;  // the context the programs belong to
  ~Variants();
};

// The program for a keyword key ("A B " sorted, each followed by a space), compiled on first use.
// A failure is logged once (or thrown when throwOnError) and the program is marked failed.
const GlProgram* ProgramFor(const Shader& shader, const std::string& key, bool throwOnError = false);
// The source prelude shared by every shader.
const std::string& ShaderPrelude();

}  // namespace dravik
