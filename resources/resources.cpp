/*
 * Finds a resource by id and kind; an entry with null data must end the table.
 */
#include "resources/resources.h"

extern const ResourceData kResources[];

const ResourceData* FindResourceData(int id, ResourceKind kind) {
  for (const ResourceData* r = kResources; r->data; ++r)
    if (r->id == id && r->kind == kind) return r;
  return nullptr;
}
