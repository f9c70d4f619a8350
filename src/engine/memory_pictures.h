// Pictures made while the game runs (a camera's portrait), drawn by the GUI like
// pictures from files. Each picture is known by a path "memory:<key>#<n>": a new
// picture under a key gets a new path, so the pixels behind a path never change and
// a window may keep what it uploaded for as long as the path is in use.
#pragma once

#include <string>
#include <string_view>

#include "engine/gui.h"
#include "engine/render.h"

namespace engine {

/// Stores `image` under `key`, dropping the key's earlier picture; its texture.
Texture put_memory_picture(std::string_view key, RenderImage image);
/// The picture behind a path put_memory_picture gave; null once replaced or dropped.
const RenderImage* find_memory_picture(std::string_view path);
/// Drops the key's picture.
void drop_memory_picture(std::string_view key);
/// Whether `path` names a memory picture, and the key part of one ("" otherwise).
bool is_memory_picture(std::string_view path);
std::string memory_picture_key(std::string_view path);

}  // namespace engine
