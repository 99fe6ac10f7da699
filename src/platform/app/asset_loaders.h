#pragma once
// The asset kinds read from content files: sprites from pictures, sound clips
// from WAV files, materials from JSON files, meshes from OBJ files, models (and
// their meshes and materials) from glTF files. Both runners install them, so sizes and lengths agree.

namespace engine {

class AssetStore;

void InstallAssetLoaders(AssetStore& assets);

}  // namespace engine
