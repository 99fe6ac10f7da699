/*
 * Turns OBJ text into a Mesh in two passes. The first reads lines into lists of positions,
 * normals, texture coordinates and faces, and stops at the first bad line with its number in the
 * error. The second gives each face its own vertices and cuts it into triangles, which needs the
 * finished lists. ReadObjMesh only checks the size and loads the bytes, then hands them to
 * ParseObj, so both entry points accept the same content.
 */
#include "platform/render/mesh_file.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/parse_number.h"

namespace engine {

namespace {

// The error text in ReadObjMesh spells this limit out as 16 MiB, so change the two together.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

struct Corner {
    int position = 0;  // 0-based
    int uv = -1;       // -1: none
    int normal = -1;   // -1: none
};

std::optional<float> Number(const std::string& word) { return ParseFloat(word); }

// An OBJ index (1-based, or negative from the end) into a list of `count`.
std::optional<int> Index(std::string_view word, std::size_t count) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value == 0) return std::nullopt;
    // With five entries, "2" resolves to 1, "-1" to 4 and "-6" to -1, which the range check
    // refuses. The sum is done in long long so a large negative index cannot overflow.
    const long long resolved = value > 0 ? value - 1 : static_cast<long long>(count) + value;
    if (resolved < 0 || resolved >= static_cast<long long>(count)) return std::nullopt;
    return static_cast<int>(resolved);
}

}  // namespace

std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& what, std::string& error) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<std::vector<Corner>> faces;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Returns nullptr so that a caller can set the error and leave ParseObj in one statement.
        const auto fail = [&](const std::string& problem) {
            error = what + ":" + std::to_string(number) + ": " + problem;
            return nullptr;
        };
        // Extraction by >> skips all white space, so the carriage return that getline leaves on
        // CRLF lines does no harm.
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        if (keyword == "v" || keyword == "vn") {
            Vector3 v;
            for (int k = 0; k < 3; ++k) {
                std::string word;
                const auto value = (words >> word) ? Number(word) : std::nullopt;
                if (!value) return fail("'" + keyword + "' needs three numbers");
                v[k] = *value;
            }
            (keyword == "v" ? positions : normals).push_back(v);
        } else if (keyword == "vt") {
            // u and v; a third (depth) coordinate is allowed and ignored.
            Vector2 t;
            for (int k = 0; k < 2; ++k) {
                std::string word;
                const auto value = (words >> word) ? Number(word) : std::nullopt;
                if (!value) return fail("'vt' needs two numbers");
                t[k] = *value;
            }
            uvs.push_back(t);
        } else if (keyword == "f") {
            std::vector<Corner> face;
            std::string word;
            while (words >> word) {
                const auto slash = word.find('/');
                // Indices are checked against what has been read up to this line, so a face can
                // only use entries above it, and negative ones count back from here. Without a
                // slash, substr gets npos and takes the whole word.
                const auto position = Index(std::string_view(word).substr(0, slash), positions.size());
                if (!position) return fail("face corner '" + word + "' names no position read so far");
                Corner c{*position, -1, -1};
                const auto second = slash == std::string::npos ? std::string::npos : word.find('/', slash + 1);
                if (slash != std::string::npos) {
                    const std::string_view uvWord = std::string_view(word).substr(
                        slash + 1, (second == std::string::npos ? word.size() : second) - slash - 1);
                    // An empty middle part is allowed: "3//2" has position 2, no texture
                    // coordinate and normal 1, all counted from 0.
                    if (!uvWord.empty()) {
                        const auto uv = Index(uvWord, uvs.size());
                        if (!uv) return fail("face corner '" + word + "' names no texture coordinate read so far");
                        c.uv = *uv;
                    }
                }
                // Once a second slash is there a normal must follow, because Index refuses an
                // empty word.
                if (second != std::string::npos) {
                    const auto normal = Index(std::string_view(word).substr(second + 1), normals.size());
                    if (!normal) return fail("face corner '" + word + "' names no normal read so far");
                    c.normal = *normal;
                }
                face.push_back(c);
            }
            if (face.size() < 3) return fail("a face needs at least three corners");
            faces.push_back(std::move(face));
        }
        // Groups, smoothing and materials are not used.
    }
    // Also catches empty text, so a returned mesh has at least one triangle.
    if (faces.empty()) {
        error = what + ": no faces";
        return nullptr;
    }

    auto mesh = std::make_shared<Mesh>();
    MeshData& m = mesh->data;
    for (const auto& face : faces) {
        // Each face has vertices of its own: flat normals stay flat.
        const Vector3 a = positions[static_cast<std::size_t>(face[0].position)];
        // Only the first three corners decide the flat normal, and their order decides its side:
        // (0,0,0), (1,0,0), (0,1,0) gives +Z.
        Vector3 flat = glm::cross(positions[static_cast<std::size_t>(face[1].position)] - a,
                                  positions[static_cast<std::size_t>(face[2].position)] - a);
        // Corners in one line or on one point have no direction to normalize, so the normal falls
        // back to straight up instead of NaN.
        flat = glm::length(flat) > 1e-12f ? glm::normalize(flat) : Vector3(0, 1, 0);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const Corner& c : face) {
            m.positions.push_back(positions[static_cast<std::size_t>(c.position)]);
            const Vector3 n = c.normal >= 0 ? normals[static_cast<std::size_t>(c.normal)] : flat;
            // A normal of zero length in the file is replaced by the flat one, which keeps every
            // stored normal at unit length.
            m.normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : flat);
            // Asks whether the file has any texture coordinates, not whether this corner does. The
            // list thus ends up either empty or with one entry per position, and corners without
            // their own get (0, 0).
            if (!uvs.empty()) m.uvs.push_back(c.uv >= 0 ? uvs[static_cast<std::size_t>(c.uv)] : Vector2(0));
        }
        // A fan around the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4), each
        // offset by base. This covers the face properly when it is convex.
        for (std::uint32_t k = 1; k + 1 < face.size(); ++k) m.indices.insert(m.indices.end(), {base, base + k, base + k + 1});
    }
    return mesh;
}

std::shared_ptr<Mesh> ReadObjMesh(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, and the size
    // is known before anything is loaded.
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot read the mesh (" + ec.message() + ")";
        return nullptr;
    }
    if (bytes > kMaxFileBytes) {
        error = file.string() + ": the mesh file is larger than 16 MiB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // If the stream did not open, the text is empty and ParseObj answers with "no faces".
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseObj(text, file.string(), error);
}

}  // namespace engine
