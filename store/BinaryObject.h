#pragma once

// The base of every data object that the binary store writes: a graph's root and every node
// reached from it through std::shared_ptr<BinaryObject>. A concrete type is stored only once it
// is registered with its name (CEREAL_REGISTER_TYPE_WITH_NAME and
// CEREAL_REGISTER_POLYMORPHIC_RELATION(BinaryObject, Type), after the archives of
// save/ObjectGraphArchives.h); a file naming any other type is refused.
class BinaryObject {
public:
    virtual ~BinaryObject() = 0;

protected:
    BinaryObject() = default;
    BinaryObject(const BinaryObject&) = default;
    BinaryObject& operator=(const BinaryObject&) = default;
};

// Abstract, so that a file can never make a bare BinaryObject; the destructor still needs a body.
inline BinaryObject::~BinaryObject() = default;
