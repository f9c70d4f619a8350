// Internals of the navigation module shared by its sources: the tile layers a build
// voxelises from geometry, and the plain layer codec the tile cache stores them with.
#pragma once

#include <DetourTileCacheBuilder.h>

#include <optional>
#include <vector>

#include "engine/navigation.h"

namespace engine::nav_detail {

/// Recast area byte of an area: 0 is Recast's "nothing", so areas shift by one.
inline unsigned char recast_area(int area) {
    return area < 0 ? 0 : static_cast<unsigned char>(area + 1);
}

/// One voxelised layer of one tile, in the tile cache's stored form (owned: dtFree).
struct BuiltLayer {
    int tx = 0;
    int tz = 0;
    unsigned char* data = nullptr;
    int size = 0;
};

struct BuildOutput {
    Vec3 origin{0, 0, 0};
    Vec3 bmax{0, 0, 0};
    int tiles_x = 0;
    int tiles_z = 0;
    std::vector<BuiltLayer> layers;  // by tile row, then column, then layer
};

/// Settings with derived values filled in and limits applied.
NavBuildSettings resolve(const NavBuildSettings& s);
/// Border cells each tile voxelises beyond its edges, so that erosion is seamless.
int border_cells(const NavBuildSettings& resolved);
/// Voxelises every tile; nullopt when the geometry is empty.
std::optional<BuildOutput> build_layers(const NavGeometry& geometry, const NavBuildSettings& resolved);

/// Layers are small and rebuilt only where obstacles change, so they are kept raw.
struct RawLayerCodec : dtTileCacheCompressor {
    int maxCompressedSize(const int buffer_size) override { return buffer_size; }
    dtStatus compress(const unsigned char* buffer, const int buffer_size, unsigned char* compressed,
                      const int max_compressed_size, int* compressed_size) override;
    dtStatus decompress(const unsigned char* compressed, const int compressed_size, unsigned char* buffer,
                        const int max_buffer_size, int* buffer_size) override;
};

}  // namespace engine::nav_detail
