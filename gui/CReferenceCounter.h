// Shared ownership for bitmaps and views: the creator holds the first
// reference, every further holder calls remember, and each holder lets go
// with forget; the last forget deletes the object.
#pragma once

#include <cstdint>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { ++references; }
    void forget()
    {
        if (--references <= 0)
            delete this;
    }
    int32_t getNbReference() const { return references; }

protected:
    virtual ~CReferenceCounter() = default;

private:
    int32_t references = 1;
};
