#pragma once
// ShaderProgram: one linked GLSL ES 3.00 program with its uniform locations looked up once by
// name. Compile and link problems come back as text naming the program and the GL log.
//
// Linked programs are kept in a cache folder as the driver's own binaries (one file per program,
// named by a hash of the driver's identity and the program's sources and attribute bindings), so a
// later launch loads them instead of compiling. A binary the driver refuses (another driver
// version, a damaged file) is compiled again and replaced; without a cache folder, or on a driver
// that offers no binary format, every program is compiled.

#include "app/gl/Gl.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace app::gl {

class ShaderProgram;

struct ShaderBuild {
    std::unique_ptr<ShaderProgram> program;
    std::string error;  // empty when program is set
};

class ShaderProgram {
public:
    /// The header every shader starts with.
    static constexpr std::string_view Version = "#version 300 es\nprecision highp float;\n";

    /// Compiles both stages (Version is prepended) and links them, binding each named attribute to
    /// its location before the link.
    [[nodiscard]] static ShaderBuild Build(std::string_view name, std::string_view vertexSource,
                                           std::string_view fragmentSource,
                                           std::initializer_list<std::pair<const char*, GLuint>> attributes = {});
    /// The folder for program binaries (made when first written); empty: no cache.
    static void SetCacheFolder(std::filesystem::path folder);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(id); }
    /// Location of a uniform, -1 when the program has none of that name (GL ignores -1).
    GLint Uniform(const char* uniformName);
    GLuint handle() const { return id; }

private:
    explicit ShaderProgram(GLuint linked) : id(linked) {}

    GLuint id;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace app::gl
