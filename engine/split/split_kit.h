#pragma once
// The mesh-splitting kit in one include: hulls, planes, cutting, caps' UV
// mapping and mesh measures. Pure geometry on MeshData; no renderer, no physics.

#include "engine/split/hull.h"
#include "engine/split/hull_cutting.h"
#include "engine/split/mesh_measure.h"
#include "engine/split/plane_split.h"
#include "engine/split/split_plane.h"
#include "engine/split/uv_mapping.h"
#include "engine/split/world_uv_mapper.h"
