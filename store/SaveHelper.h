#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace Stowhold {

// Serializable forms of vectors, rotations and placements for the data objects of snapshots.
class SaveHelper {
public:
    SaveHelper() = delete;

    struct Vector3Serializer {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        void Set(const Engine::Vector3& v);
        Engine::Vector3 Get() const;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(x, y, z);
        }
        bool operator==(const Vector3Serializer&) const = default;
    };

    struct QuaternionSerializer {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 1.0f;

        void Set(const Engine::Quaternion& q);
        // The rotation built from the four values as stored.
        Engine::Quaternion Get() const;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(x, y, z, w);
        }
        bool operator==(const QuaternionSerializer&) const = default;
    };

    struct TransformSerializer {
        Vector3Serializer pos;
        QuaternionSerializer rot;
        Vector3Serializer scale{1.0f, 1.0f, 1.0f};

        // Takes the world position, the world rotation and the local scale.
        void From(const Engine::Transform& t);
        // Sets the world position, then the world rotation, then the local scale.
        void To(Engine::Transform& t) const;

        template <class Archive>
        void serialize(Archive& archive) {
            archive(pos, rot, scale);
        }
        bool operator==(const TransformSerializer&) const = default;
    };
};

}  // namespace Stowhold
