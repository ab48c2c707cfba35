// Bitmap resources decoded from the embedded BMP files, and memory contexts
// that read them pixel by pixel.
#include <cstdlib>
#include <cstring>

#include <stb_image.h>

#include "platform/posix/dc.h"
#include "resources/resources.h"

namespace {

// What a context answers for a pixel it does not have.
constexpr std::uint32_t kInvalidColour = 0xFFFFFFFFu;

}  // namespace

HostBitmap* Res_LoadBitmap(int id) {
  const ResourceData* resource = FindResourceData(id, ResourceKind::Bitmap);
  if (!resource || resource->size > 0x7FFFFFFF) return nullptr;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(resource->data, static_cast<int>(resource->size), &width, &height, &channels,
                                          3);
  if (!pixels) return nullptr;
  HostBitmap* bitmap = new HostBitmap;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->pixels = pixels;
  bitmap->fromDecoder = true;
  return bitmap;
}

// Pixels come from two allocators, stb_image's and new[], and each block must go back to its own;
// fromDecoder records which.
void Res_DeleteBitmap(HostBitmap* bitmap) {
  if (!bitmap) return;
  if (bitmap->fromDecoder)
    stbi_image_free(bitmap->pixels);
  else
    delete[] bitmap->pixels;
  delete bitmap;
}

HostBitmap* CreateSurfaceBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  HostBitmap* bitmap = new HostBitmap;
  bitmap->width = width;
  bitmap->height = height;
  // The trailing () zeroes the array, which makes the surface black. Casting width first carries
  // the product out in std::size_t instead of int.
  bitmap->pixels = new std::uint8_t[static_cast<std::size_t>(width) * height * 3]();
  return bitmap;
}

HDC Dc_CreateMemory() {
  HostDC* dc = new HostDC;
  dc->kind = DcKind::Memory;
  return dc;
}

// The selected bitmap is not deleted with the context; its owner deletes it.
void Dc_DeleteMemory(HDC memory) {
  // Window contexts are left alone, as they do not belong to the caller of this function.
  if (memory && memory->kind == DcKind::Memory) delete memory;
}

void Dc_SelectBitmap(HDC memory, HostBitmap* bitmap) {
  if (memory && memory->kind == DcKind::Memory) memory->bitmap = bitmap;
}

// With no context or no bitmap selected the size is 0 by 0, so a loop over the pixels runs zero
// times.
void Dc_GetBitmapSize(HDC memory, int* width, int* height) {
  const HostBitmap* bitmap = memory ? memory->bitmap : nullptr;
  if (width) *width = bitmap ? bitmap->width : 0;
  if (height) *height = bitmap ? bitmap->height : 0;
}

std::uint32_t Dc_GetPixel(HDC memory, int x, int y) {
  const HostBitmap* bitmap = memory ? memory->bitmap : nullptr;
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return kInvalidColour;
  const std::uint8_t* p = bitmap->pixels + (static_cast<std::size_t>(y) * bitmap->width + x) * 3;
  return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
}

void BlitBitmap(HostBitmap& target, int x, int y, int width, int height, const HostBitmap& source, int sourceX,
                int sourceY) {
  // Clip the source rectangle by the source, then the result by the target.
  if (sourceX < 0) {
    x -= sourceX;
    width += sourceX;
    sourceX = 0;
  }
  if (sourceY < 0) {
    y -= sourceY;
    height += sourceY;
    sourceY = 0;
  }
  if (width > source.width - sourceX) width = source.width - sourceX;
  if (height > source.height - sourceY) height = source.height - sourceY;
  if (x < 0) {
    sourceX -= x;
    width += x;
    x = 0;
  }
  if (y < 0) {
    sourceY -= y;
    height += y;
    y = 0;
  }
  if (width > target.width - x) width = target.width - x;
  if (height > target.height - y) height = target.height - y;
  if (width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    std::memcpy(target.pixels + (static_cast<std::size_t>(y + row) * target.width + x) * 3,
                source.pixels + (static_cast<std::size_t>(sourceY + row) * source.width + sourceX) * 3,
                static_cast<std::size_t>(width) * 3);
  }
}
