#pragma once
// A model file read into the form of a template document ({"objects": [root]}),
// so scenes instantiate models with the same planning, paths and overrides as
// templates. The render module's glTF reader makes them; see render/gltf_model.h.

#include <nlohmann/json.hpp>

#include "platform/core/asset.h"

namespace engine {

class ModelDocument : public Asset {
public:
    nlohmann::json document;
};

}  // namespace engine
