#pragma once

// A component that takes part in a save: OnSave runs before its scene object is written,
// OnLoad after stored values were put back. Both move state between its marked fields and
// places the store does not reach.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual void OnSave() = 0;
    virtual void OnLoad() = 0;
};
