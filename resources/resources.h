// The files of resources/, embedded into the binaries at build time.
#pragma once

#include <cstddef>

enum class ResourceKind { Bitmap, Dialog };

struct ResourceData {
  int id;
  ResourceKind kind;
  const unsigned char* data;
  std::size_t size;
};

// The resource with this id and kind, or null.
const ResourceData* FindResourceData(int id, ResourceKind kind);
