/*
 * Loads shader text by name, splices in its includes and shares one Shader among all who hold it.
 * Find goes from the cache to the file to ResolveIncludes, and the constructor then scans the
 * finished text for uniforms, so those declared in included files count as properties too. Nothing
 * is compiled until a program is asked for, which WarmUp does ahead of drawing.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/files.h"
#include "engine/render/gl_programs.h"

#ifndef DRAVIK_SOURCE_CONTENT_DIR
#define DRAVIK_SOURCE_CONTENT_DIR "content"
#endif

namespace dravik {
namespace {
// Weak entries let a shader die with its last user; the name stays in the map and Find fills it
// again. The transparent comparator allows lookup by string_view without building a string.
std::map<std::string, std::weak_ptr<Shader>, std::less<>>& Cache() {
  static std::map<std::string, std::weak_ptr<Shader>, std::less<>> cache;
  return cache;
}

// Names declared as `uniform TYPE NAME;` (arrays too), in order of appearance.
std::vector<std::string> UniformNames(const std::string& source) {
  std::vector<std::string> names;
  size_t pos = 0;
  while ((pos = source.find("uniform ", pos)) != std::string::npos) {
    bool lineStart = pos == 0 || source[pos - 1] == '\n' || source[pos - 1] == ' ';
    size_t end = source.find(';', pos);
    if (end == std::string::npos) break;
    if (lineStart) {
      std::string decl = source.substr(pos, end - pos);
      // Cutting at the bracket and trimming spaces leaves the name as the last word: "uniform mat4
      // bones[48]" becomes "uniform mat4 bones", then "bones".
      if (auto bracket = decl.find('['); bracket != std::string::npos) decl.resize(bracket);
      while (!decl.empty() && decl.back() == ' ') decl.pop_back();
      auto space = decl.find_last_of(' ');
      if (space != std::string::npos) names.push_back(decl.substr(space + 1));
    }
    pos = end;
  }
  return names;
}

// Puts the text of each `#include "NAME.glsl"` line (a file of the shader folder) in its place, once per
// file, so that shaders can share stages beyond the prelude. Line numbers after an include restart at
// the line that follows it.
std::string ResolveIncludes(const std::string& text, std::string_view shaderName, std::vector<std::string>& seen) {
  std::string out;
  size_t pos = 0;
  int line = 1;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view row(text.data() + pos, end - pos);
    constexpr std::string_view DIRECTIVE = "#include \"";
    // Matched only at the very start of a row; an indented directive is copied through as ordinary
    // text.
    if (row.starts_with(DIRECTIVE)) {
      auto close = row.find('"', DIRECTIVE.size());
      std::string file(row.substr(DIRECTIVE.size(), close == std::string_view::npos ? 0 : close - DIRECTIVE.size()));
      // A missing closing quote leaves the name empty and so ends here too. Names are limited to
      // plain files directly in the shader folder.
      if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file.starts_with("."))
        throw ShaderError(fmt::format("shader '{}' line {}: bad include", shaderName, line));
      if (std::find(seen.begin(), seen.end(), file) == seen.end()) {
        // Recorded before the recursion, so two files that include each other end instead of
        // looping for ever.
        seen.push_back(file);
        auto path = Shader::Folder() / file;
        auto included = files::Read(path);
        if (!included) throw ShaderError(fmt::format("shader '{}' includes {}, which can't be read", shaderName, path.string()));
        out += ResolveIncludes(*included, shaderName, seen);
        out += fmt::format("\n#line {}\n", line + 1);
      }
    } else {
      out += row;
      out += '\n';
    }
    pos = end + 1;
    ++line;
  }
  return out;
}
}  // namespace

std::filesystem::path Shader::Folder() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("DRAVIK_CONTENT_DIR"); dir && *dir) return std::filesystem::path(dir) / "shaders";
  return std::filesystem::path(DRAVIK_SOURCE_CONTENT_DIR) / "shaders";
}

Shader::Shader(std::string n, std::string s)
    : name(std::move(n)), source(std::move(s)), variants(std::make_unique<Variants>()) {
  properties = UniformNames(source);
}

Shader::~Shader() = default;

bool Shader::HasProperty(std::string_view property) const {
  for (auto& p : properties)
    if (p == property) return true;
  return false;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end())
    if (auto s = it->second.lock()) return s;
  auto path = Folder() / (std::string(name) + ".glsl");
  auto text = files::Read(path);
  if (!text) throw ShaderError(fmt::format("shader '{}' can't be read from {}", name, path.string()));
  std::vector<std::string> seen;
  auto shader = std::make_shared<Shader>(std::string(name), ResolveIncludes(*text, name, seen));
  // Reached only after a successful read, so a failed Find leaves no new entry and the next call
  // tries the file again.
  cache[std::string(name)] = shader;
  return shader;
}

// Bypasses the cache and the include step: two calls with one name give two separate shaders.
std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string source) {
  return std::make_shared<Shader>(std::move(name), std::move(source));
}

void Shader::WarmUp(const std::vector<ShaderVariant>& list) {
  for (auto& v : list) {
    auto shader = Find(v.shader);
    std::vector<std::string> keys = v.keywords;
    // Sorting makes the key independent of the order in the list: LIT, CUTOUT and CUTOUT, LIT both
    // give "CUTOUT LIT ".
    std::sort(keys.begin(), keys.end());
    std::string key;
    for (auto& k : keys) key += k + ' ';
    const GlProgram* p = ProgramFor(*shader, key, true);
    if (!p || p->failed) throw ShaderError(fmt::format("shader '{}' [{}] does not compile", v.shader, key));
  }
}

}  // namespace dravik
