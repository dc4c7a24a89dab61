/*
 * Turns GLSL source into linked programs, by way of a disk cache of driver binaries. Build derives
 * a file name from the driver's strings, the sources and the attribute locations, and tries that
 * file first. If it is absent or refused, Build compiles and links, then stores the binary for
 * next time. The cache is off until SetCacheFolder names a folder, so that call belongs before the
 * first Build. A failed build returns no program but a text with the driver's log.
 */
#include "app/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace app::gl {
namespace {

// The length GL reports counts the closing null, and is 0 when there is no log. The buffer
// therefore has at least one zeroed char, and an absent log comes out as an empty string.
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

// One folder for the whole process, made on first use; an empty path means no cache. Nothing here
// locks it.
std::filesystem::path& CacheFolder() {
    static std::filesystem::path folder;
    return folder;
}

// A cache file: this tag, the binary's format, then the driver's bytes.
constexpr uint32_t CacheTag = 0x56534831;  // "VSH1"

// The hash passed in is the running state, so calls chain over several texts. The cast to uint8_t
// matters where char is signed: a byte such as 0xE9 would otherwise widen to a negative number and
// flip the upper 56 bits too.
uint64_t Fnv1a(uint64_t hash, std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return (hash ^ 0xFFu) * 1099511628211ull;  // ends each part, so "ab"+"c" differs from "a"+"bc"
}

// glGetString gives null on an error, which a string cannot be built from.
std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

/// The program's cache file, or empty when there is no cache or the driver has no binary format.
std::filesystem::path CacheFile(std::string_view vertexSource, std::string_view fragmentSource,
                                std::initializer_list<std::pair<const char*, GLuint>> attributes) {
    if (CacheFolder().empty()) return {};
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return {};
    uint64_t hash = 14695981039346656037ull;
    // Binaries are only good for the driver that made them. A driver update changes these strings
    // and so the file name; the old file is then no longer looked up, but stays on disk.
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION})
        hash = Fnv1a(hash, GlText(name));
    hash = Fnv1a(hash, ShaderProgram::Version);
    hash = Fnv1a(hash, vertexSource);
    hash = Fnv1a(hash, fragmentSource);
    // Locations are fixed into the binary at link time, so the same sources with an attribute at 0
    // and at 1 need two files. The order of the list counts as well.
    for (const auto& [attributeName, location] : attributes)
        hash = Fnv1a(Fnv1a(hash, attributeName), std::to_string(location));
    return CacheFolder() / fmt::format("{:016x}.bin", hash);
}

/// The program linked from the cached binary, or 0 when there is none the driver takes.
GLuint LoadCached(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint32_t tag = 0;
    GLenum format = 0;
    constexpr std::size_t Head = sizeof tag + sizeof format;
    // The head is 8 bytes, 4 of tag and 4 of format. A file of 8 bytes or fewer holds no binary,
    // and the copies below would read past the end of a shorter one.
    if (bytes.size() <= Head) return 0;
    std::memcpy(&tag, bytes.data(), sizeof tag);
    std::memcpy(&format, bytes.data() + sizeof tag, sizeof format);
    if (tag != CacheTag) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + Head, static_cast<GLsizei>(bytes.size() - Head));
    // The driver may turn down a binary even when its format is known, and the link status is
    // where that shows.
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    (void)TakeError();  // a refused binary is not an error of the program: it is compiled instead
    return 0;
}

/// Keeps the linked program's binary for the next launch; a cache that cannot be written is skipped.
void StoreCached(const std::filesystem::path& file, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Written beside and renamed, so that a launch that stops halfway leaves no half file.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename; some platforms
        // will not rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&CacheTag), sizeof CacheTag);
        out.write(reinterpret_cast<const char*>(&format), sizeof format);
        out.write(binary.data(), written);
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ignored);
            return;
        }
    }
    // Replaces a file already there. With the error_code overloads a failure does not throw, and
    // only the temporary file has to be cleared away.
    std::filesystem::rename(temp, file, ignored);
    if (ignored) std::filesystem::remove(temp, ignored);
}

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // GLSL wants the version directive ahead of all other code, hence Version in front. The joined
    // string also supplies the closing null that glShaderSource relies on when given no lengths,
    // and that a string_view need not have.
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

// Empties GL's error state and names only the first code read: GL_INVALID_ENUM followed by
// GL_OUT_OF_MEMORY returns "GL_INVALID_ENUM". Reading on to GL_NO_ERROR keeps old errors from
// being blamed on a later call. The result is empty when there was none.
std::string TakeError() {
    std::string first;
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
        if (!first.empty()) continue;
        switch (code) {
            case GL_INVALID_ENUM:
                first = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                first = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                first = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                first = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                first = "GL_OUT_OF_MEMORY";
                break;
            default:
                first = fmt::format("GL error 0x{:04X}", code);
                break;
        }
    }
    return first;
}

// The name appears only in error texts and is not part of the cache key, so programs with equal
// sources and attributes share one file.
ShaderBuild ShaderProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                                 std::initializer_list<std::pair<const char*, GLuint>> attributes) {
    const std::filesystem::path cached = CacheFile(vertexSource, fragmentSource, attributes);
    if (!cached.empty())
        if (const GLuint program = LoadCached(cached); program != 0)
            return {std::unique_ptr<ShaderProgram>(new ShaderProgram(program)), {}};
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
    // Bound locations and the retrievable hint take effect at the next link, so both must come
    // before glLinkProgram.
    for (const auto& [attributeName, location] : attributes) glBindAttribLocation(program, location, attributeName);
    if (!cached.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Shaders still attached are only marked here; GL frees them when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the program, so it is read before the delete.
        log = InfoLog(program, true);
        glDeleteProgram(program);
        return {nullptr, fmt::format("shader '{}' does not link: {}", name, log)};
    }
    if (!cached.empty()) StoreCached(cached, program);
    return {std::unique_ptr<ShaderProgram>(new ShaderProgram(program)), {}};
}

// Affects later Build calls only; an empty path turns the cache off again.
void ShaderProgram::SetCacheFolder(std::filesystem::path folder) { CacheFolder() = std::move(folder); }

ShaderProgram::~ShaderProgram() { glDeleteProgram(id); }

// Asks the driver once per name. A name the program does not use gives -1, which is remembered
// too, and which glUniform calls silently ignore. Remembered locations stay good because the
// program is not linked again after Build.
GLint ShaderProgram::Uniform(const char* uniformName) {
    const auto found = uniforms.find(uniformName);
    if (found != uniforms.end()) return found->second;
    const GLint location = glGetUniformLocation(id, uniformName);
    uniforms.emplace(uniformName, location);
    return location;
}

}  // namespace app::gl
