/*
 * Copies glTF accessor data out of a parsed model into plain vectors. Each of the three readers
 * first calls View, which follows accessor, buffer view and buffer and checks that the whole span
 * of elements lies inside the buffer, so the loops after it need no bounds tests. The reader then
 * decides which component types its data may have and converts one component at a time. Nothing is
 * cached between calls, and a fault leaves by exception, so a caller never receives a half-filled
 * list.
 */
#include "platform/render/gltf_accessors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/tiny_gltf_config.h"

namespace engine::gltf {

namespace {

// Zero marks a type the readers cannot decode, 64-bit doubles among them. View turns it into a
// fault, so later uses of the size can rely on 1, 2 or 4.
std::size_t ComponentBytes(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// The checked bytes of one accessor: element i starts at base + i * stride.
struct AccessorView {
    // Points into the model's buffer without owning it, so a view is good only while the tinygltf
    // model stays unchanged.
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    std::size_t width = 0;  // components per element
    bool normalized = false;
};

AccessorView View(const tinygltf::Model& gltf, int index, int wantedType, const std::string& from) {
    const tinygltf::Accessor& a = At(gltf.accessors, index, "accessors", from);
    const std::string where = Element("accessors", static_cast<std::size_t>(index));
    if (a.type != wantedType)
        Fault(where, "has type " + std::to_string(a.type) + ", " + from + " needs type " + std::to_string(wantedType));
    if (a.sparse.isSparse) Fault(where, "sparse accessors are not supported");
    const std::size_t componentBytes = ComponentBytes(a.componentType);
    if (componentBytes == 0) Fault(where, "unknown component type " + std::to_string(a.componentType));
    // tinygltf answers -1 for a type it does not know; as an unsigned number that is huge, so the
    // upper limit of 16 (a 4x4 matrix) catches it.
    const auto width = static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)));
    if (width == 0 || width > 16) Fault(where, "unknown element type " + std::to_string(a.type));
    if (a.count == 0 || a.count > kMaxElements)
        Fault(where, "count " + std::to_string(a.count) + " is outside 1.." + std::to_string(kMaxElements));

    const tinygltf::BufferView& bv = At(gltf.bufferViews, a.bufferView, "bufferViews", where);
    const std::string bvWhere = Element("bufferViews", static_cast<std::size_t>(a.bufferView));
    const tinygltf::Buffer& buffer = At(gltf.buffers, bv.buffer, "buffers", bvWhere);
    // The offset is compared first so that the subtraction cannot wrap below zero; adding offset
    // and length instead could overflow for huge values.
    if (bv.byteOffset > buffer.data.size() || bv.byteLength > buffer.data.size() - bv.byteOffset)
        Fault(bvWhere, "lies outside its buffer (" + std::to_string(buffer.data.size()) + " bytes)");
    const std::size_t elementBytes = componentBytes * width;
    // A view without a stride holds its elements end to end, so the step is the element size: 12
    // for a float VEC3.
    const std::size_t stride = bv.byteStride == 0 ? elementBytes : bv.byteStride;
    if (stride < elementBytes || stride > 252) Fault(bvWhere, "byte stride " + std::to_string(stride) + " is invalid");
    // count <= 2^22 and stride < 256: no overflow in the size below.
    const std::size_t span = stride * (a.count - 1) + elementBytes;
    // The last element needs only its own bytes, not a full stride: three float VEC3 with stride
    // 16 span 16 * 2 + 12 = 44 bytes, and a view of 44 is enough. A count of zero had to be
    // refused earlier, or count - 1 would wrap.
    if (a.byteOffset > bv.byteLength || span > bv.byteLength - a.byteOffset)
        Fault(where, std::to_string(a.count) + " elements do not fit in " + bvWhere);
    return {buffer.data.data() + bv.byteOffset + a.byteOffset, stride, a.count, a.componentType, width, a.normalized};
}

// Copies with memcpy because offset and stride may leave a value unaligned. Normalized integers
// are divided by the largest value of their type, so an unsigned byte of 51 gives 0.2.
float ComponentAsFloat(const std::uint8_t* p, int type, bool normalized) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<float>(static_cast<std::int8_t>(*p));
        // -128 / 127 is about -1.008, so the lowest value is clamped to keep the result within
        // -1..1.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
    }
    default: return 0;
    }
}

bool DeclaresQuantization(const tinygltf::Model& gltf) {
    const auto& used = gltf.extensionsUsed;
    return std::find(used.begin(), used.end(), "KHR_mesh_quantization") != used.end();
}

bool IsUnsignedSmall(int type) {
    return type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
}

bool IsSignedSmall(int type) {
    return type == TINYGLTF_COMPONENT_TYPE_BYTE || type == TINYGLTF_COMPONENT_TYPE_SHORT;
}

// Decides by use, not by element type. `core` is the integer form that needs no extension. A
// normalized signed short, for example, passes as Directions in a file that declares the extension
// but is refused as Weights in any file.
bool MayStore(const tinygltf::Model& gltf, Stored stored, int type, bool normalized) {
    if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) return !normalized;
    const bool core = IsUnsignedSmall(type) && normalized;
    switch (stored) {
    case Stored::Floats: return false;
    case Stored::Weights: return core;
    case Stored::TexCoords:
        return core || (DeclaresQuantization(gltf) && (IsUnsignedSmall(type) || IsSignedSmall(type)));
    case Stored::Positions: return DeclaresQuantization(gltf) && (IsUnsignedSmall(type) || IsSignedSmall(type));
    case Stored::Directions: return DeclaresQuantization(gltf) && IsSignedSmall(type) && normalized;
    }
    return false;
}

std::string StoredNeeds(Stored stored) {
    switch (stored) {
    case Stored::Floats: return "float components";
    case Stored::Weights: return "float or normalized unsigned byte or short components";
    case Stored::TexCoords:
    case Stored::Positions: return "float components (bytes or shorts with KHR_mesh_quantization)";
    case Stored::Directions: return "float components (normalized signed bytes or shorts with KHR_mesh_quantization)";
    }
    return "";
}

}  // namespace

// The list runs element by element: 10 VEC3 elements give 30 floats, with component c of element i
// at i * 3 + c.
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int index, int type, const std::string& from,
                              Stored stored) {
    const AccessorView v = View(gltf, index, type, from);
    if (!MayStore(gltf, stored, v.componentType, v.normalized))
        Fault(Element("accessors", static_cast<std::size_t>(index)), from + " needs " + StoredNeeds(stored));
    const std::size_t bytes = ComponentBytes(v.componentType);
    std::vector<float> out;
    out.reserve(v.count * v.width);
    for (std::size_t i = 0; i < v.count; ++i)
        for (std::size_t c = 0; c < v.width; ++c) {
            const float f = ComponentAsFloat(v.base + i * v.stride + c * bytes, v.componentType, v.normalized);
            // A NaN or infinity in one vertex would spread into the lengths and normals computed
            // from it.
            if (!std::isfinite(f)) Fault(Element("accessors", static_cast<std::size_t>(index)), "holds a value that is not finite");
            out.push_back(f);
        }
    return out;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, std::size_t vertexCount,
                                       const std::string& from) {
    const AccessorView v = View(gltf, index, TINYGLTF_TYPE_SCALAR, from);
    const std::string where = Element("accessors", static_cast<std::size_t>(index));
    // Signed or float components are refused because their raw bits, copied into an unsigned value
    // below, would make a wrong index.
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fault(where, "indices must be unsigned integers");
    if (v.count % 3 != 0) Fault(where, std::to_string(v.count) + " indices are not whole triangles");
    std::vector<std::uint32_t> out(v.count);
    const std::size_t bytes = ComponentBytes(v.componentType);
    for (std::size_t i = 0; i < v.count; ++i) {
        std::uint32_t value = 0;
        // Only the first 1, 2 or 4 bytes are filled, so the value must start at zero: the bytes 2C
        // 01 give 300.
        std::memcpy(&value, v.base + i * v.stride, bytes);  // little-endian, as glTF
        if (value >= vertexCount)
            Fault(where, "index " + std::to_string(value) + " at " + std::to_string(i) + " is beyond the " +
                             std::to_string(vertexCount) + " vertices");
        out[i] = value;
    }
    return out;
}


// The values get no upper limit here. For joints, AttachSkins compares them with the skin once it
// is known which node joins the two.
std::vector<std::uint32_t> ReadUnsigned(const tinygltf::Model& gltf, int index, int type, const std::string& from) {
    const AccessorView v = View(gltf, index, type, from);
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        Fault(Element("accessors", static_cast<std::size_t>(index)), from + " needs unsigned byte or short components");
    const std::size_t bytes = ComponentBytes(v.componentType);
    std::vector<std::uint32_t> out;
    out.reserve(v.count * v.width);
    for (std::size_t i = 0; i < v.count; ++i)
        for (std::size_t c = 0; c < v.width; ++c) {
            std::uint32_t value = 0;
            std::memcpy(&value, v.base + i * v.stride + c * bytes, bytes);
            out.push_back(value);
        }
    return out;
}

}  // namespace engine::gltf
