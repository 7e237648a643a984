/*
 * Turns a shader's source and a keyword key into a linked program, and caches the result on the
 * shader itself. ProgramFor looks in that cache first; on a miss it assembles and compiles both
 * stages, links them, and records where the uniforms live. Uniforms named u_ go into the fixed
 * builtins table, while the remaining plain ones become properties that are found by name. The
 * cache is tied to the current context's number, so a change of context empties it.
 */
#include "engine/render/gl_programs.h"

#include <GLES3/gl3.h>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/gl_context.h"

namespace dravik {
namespace {

// Returns 0 and fills log on failure, with the shader object already deleted; on success the
// caller must delete the shader.
uint32_t CompileStage(GLenum stage, const std::string& text, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[4096];
    glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds one stage's text from the shared source: the key "FOG SHADOWS " gives two #define lines,
// and repeated spaces add nothing. The #version line has to come first, before the stage define
// and the prelude.
std::string Assemble(const char* stage, const std::string& key, const std::string& source) {
  std::string text = "#version 300 es\n#define ";
  text += stage;
  text += "\n";
  size_t start = 0;
  while (start < key.size()) {
    size_t end = key.find(' ', start);
    if (end == std::string::npos) end = key.size();
    if (end > start) text += "#define " + key.substr(start, end - start) + "\n";
    start = end + 1;
  }
  text += ShaderPrelude();
  // Restarts the line count, so that compile errors point into the shader's own source and not
  // past the prelude.
  text += "\n#line 1\n";
  text += source;
  return text;
}

void FindBuiltins(GlProgram& p) {
  auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  auto& b = p.builtins;
  b.model = loc("u_model");
  b.normalMatrix = loc("u_normalMatrix");
  b.viewProj = loc("u_viewProj");
  b.cameraPos = loc("u_cameraPos");
  b.sunDir = loc("u_sunDir");
  b.sunColor = loc("u_sunColor");
  b.ambient = loc("u_ambient");
  b.fogColor = loc("u_fogColor");
  b.fogParams = loc("u_fogParams");
  b.pointPos = loc("u_pointPos");
  b.pointColor = loc("u_pointColor");
  b.pointCount = loc("u_pointCount");
  b.time = loc("u_time");
  b.shadowMap = loc("u_shadowMap");
  b.shadowMatrix = loc("u_shadowMatrix");
  b.shadowParams = loc("u_shadowParams");
  b.shadowNormalOffset = loc("u_shadowNormalOffset");
  b.invViewProj = loc("u_invViewProj");
  b.skyTop = loc("u_skyTop");
  b.skyHorizon = loc("u_skyHorizon");
  b.skyBottom = loc("u_skyBottom");
  b.screen = loc("u_screen");
  b.reflection = loc("u_reflection");
  b.mode = loc("u_mode");
  b.chromaKey = loc("u_chromaKey");
  b.inScene = loc("u_inScene");
  b.clipRect = loc("u_clipRect");
  b.grade = loc("u_grade");
  b.tint = loc("u_tint");
  b.step = loc("u_step");
}

bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_CUBE;
}

}  // namespace

const std::string& ShaderPrelude() {
  // Read once and then kept. If the read throws, the static stays uninitialised and the next call
  // tries again.
  static std::string prelude = [] {
    auto path = Shader::Folder() / "common.glsl";
    auto text = files::Read(path);
    if (!text) throw ShaderError("shader prelude can't be read from " + path.string());
    return *text;
  }();
  return prelude;
}

Shader::Variants::~Variants() {
  // A new context may reuse the same numbers for its own programs, so deleting stale ones could
  // destroy live objects.
  if (context != GlContextId()) return;  // gone with their context
  for (auto& [key, p] : programs)
    if (p->id) glDeleteProgram(p->id);
}

const GlProgram* ProgramFor(const Shader& shader, const std::string& key, bool throwOnError) {
  auto& variants = shader.DeviceVariants();
  if (variants.context != GlContextId()) {
    // Only drops the records: GlProgram has no destructor that calls GL, so nothing is deleted in
    // the new context.
    variants.programs.clear();  // made by an earlier context
    variants.context = GlContextId();
  }
  auto& programs = variants.programs;
  if (auto it = programs.find(key); it != programs.end()) return it->second.get();
  auto p = std::make_unique<GlProgram>();
  std::string log;
  uint32_t vs = CompileStage(GL_VERTEX_SHADER, Assemble("VERTEX", key, shader.Source()), log);
  // Skipped when the vertex stage failed, so log still holds that stage's message.
  uint32_t fs = vs ? CompileStage(GL_FRAGMENT_SHADER, Assemble("FRAGMENT", key, shader.Source()), log) : 0;
  if (vs && fs) {
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buffer[4096];
      glGetProgramInfoLog(p->id, sizeof buffer, nullptr, buffer);
      log = buffer;
      glDeleteProgram(p->id);
      p->id = 0;
    }
  }
  // Detached as well as deleted: a shader still attached lives as long as its program, and the driver
  // keeps each stage's compiled form with it.
  for (uint32_t stage : {vs, fs}) {
    if (!stage) continue;
    if (p->id) glDetachShader(p->id, stage);
    glDeleteShader(stage);
  }
  if (!p->id) {
    p->failed = true;
    Log::Error("Render", "shader '{}' [{}] does not compile: {}", shader.Name(), key, log);
    // The entry is stored before any throw, so a later request for this key finds the failed
    // program and does not compile it again.
    auto* raw = p.get();
    programs.emplace(key, std::move(p));
    if (throwOnError) throw ShaderError(fmt::format("shader '{}' [{}] does not compile: {}", shader.Name(), key, log));
    return raw;
  }
  FindBuiltins(*p);
  GLint count = 0;
  glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i writes to the program in use, so this must come before the sampler units are set
  // below.
  glUseProgram(p->id);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p->id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    std::string n = name;
    // GL reports an array as "weights[0]"; it is stored as "weights", with its length in size.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);  // an array
    if (n.rfind("u_", 0) == 0 || n.find('[') != std::string::npos || n.find('.') != std::string::npos)
      continue;  // the renderer's own, and members of structures
    GlUniform u{n, glGetUniformLocation(p->id, name), type, -1, size};
    if (IsSampler(type)) {
      // Samplers get units 0, 1, 2 and so on in the order GL lists them, and keep them for the
      // program's life.
      u.unit = unit++;
      glUniform1i(u.location, u.unit);
    }
    p->properties.push_back(std::move(u));
  }
  // The loop above skips this sampler because of its u_ prefix, so its reserved unit is set here.
  if (p->builtins.shadowMap >= 0) glUniform1i(p->builtins.shadowMap, SHADOW_UNIT);
  auto* raw = p.get();
  programs.emplace(key, std::move(p));
  return raw;
}

}  // namespace dravik
