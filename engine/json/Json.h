#pragma once
// engine::json: records declare their fields once (Field.h); the object mapper (Mapper.h) and the
// plain serialiser (Plain.h) are generated from that list.
#include "engine/core/Result.h"
#include "engine/json/Field.h"
#include "engine/json/Mapper.h"
#include "engine/json/Plain.h"
