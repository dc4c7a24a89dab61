#include "app/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <vector>

namespace app::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const std::string full = std::string(ShaderProgram::Version) + std::string(source);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string TakeError() {
    std::string first;
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        if (!first.empty()) continue;
        switch (code) {
            case GL_INVALID_ENUM: first = "GL_INVALID_ENUM"; break;
            case GL_INVALID_VALUE: first = "GL_INVALID_VALUE"; break;
            case GL_INVALID_OPERATION: first = "GL_INVALID_OPERATION"; break;
            case GL_INVALID_FRAMEBUFFER_OPERATION: first = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
            case GL_OUT_OF_MEMORY: first = "GL_OUT_OF_MEMORY"; break;
            default: first = fmt::format("GL error 0x{:04X}", code); break;
        }
    }
    return first;
}

ShaderBuild ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                                 std::string_view fragmentSource,
                                 std::initializer_list<std::pair<const char*, GLuint>> attributes) {
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (vertex == 0) return {nullptr, fmt::format("shader '{}': vertex stage does not compile: {}", name, log)};
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return {nullptr, fmt::format("shader '{}': fragment stage does not compile: {}", name, log)};
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    for (const auto& [attributeName, location] : attributes) glBindAttribLocation(program, location, attributeName);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(program, true);
        glDeleteProgram(program);
        return {nullptr, fmt::format("shader '{}' does not link: {}", name, log)};
    }
    return {std::unique_ptr<ShaderProgram>(new ShaderProgram(program)), {}};
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(id); }

GLint ShaderProgram::Uniform(const char* uniformName) {
    const auto found = uniforms.find(uniformName);
    if (found != uniforms.end()) return found->second;
    const GLint location = glGetUniformLocation(id, uniformName);
    uniforms.emplace(uniformName, location);
    return location;
}

}  // namespace app::gl
