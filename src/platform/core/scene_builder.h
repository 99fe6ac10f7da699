#pragma once
// Builds the objects of one scene file, detached from the running game, in
// slices. Every error of the file is collected (file, object path, field);
// a file with any error yields no objects at all.
//
// See docs/content-format.md for the format.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/errors.h"

namespace engine {

class AssetStore;
class Object;

class SceneLoadError : public EngineError {
public:
    explicit SceneLoadError(std::vector<std::string> errors);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    std::vector<std::string> errors_;
};

// Parsed template files (content/templates/NAME.json), read once.
class TemplateCache {
public:
    explicit TemplateCache(std::filesystem::path templatesDir);
    ~TemplateCache();
    // The parsed file, or nullptr with `error` set.
    const nlohmann::json* Get(const std::string& name, std::string& error);
    // Builds a detached instance of a template, ready for Instantiate-like use (tests, tools).
    std::unique_ptr<Object> Build(const std::string& name, AssetStore& assets);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class SceneBuilder {
public:
    SceneBuilder(std::filesystem::path file, AssetStore& assets, TemplateCache& templates);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds up to `budget` more objects (0: all). True once the whole file is
    // built and its references resolved, or it failed.
    bool Step(std::size_t budget);
    bool Finished() const;
    // 0..1: the share of objects built so far.
    float Progress() const;
    bool Failed() const;
    const std::vector<std::string>& errors() const;
    // The root objects, detached and inactive in no world; empty when failed.
    std::vector<std::unique_ptr<Object>> TakeRoots();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
