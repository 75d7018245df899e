#pragma once

#include "data/core/record_store/record_fields.h"
#include "data/core/record_store/record_store_error.h"

#include <any>
#include <typeindex>

// The format of one record type: its type id and how its value maps to numbered fields.
// The byte layout of fields is the same for every record and lives in ValueCodec.
class TypeAdapter {
public:
    virtual ~TypeAdapter() = default;

    virtual int typeId() const = 0;
    virtual std::type_index type() const = 0;
    virtual RecordFields toFields(const std::any& value) const = 0;
    // Throws RecordStoreError when a required field is missing or of the wrong type.
    virtual std::any fromFields(const RecordFields& fields) const = 0;
};

// A TypeAdapter for the record type T.
template <typename T> class RecordAdapter : public TypeAdapter {
public:
    std::type_index type() const final { return typeid(T); }
    RecordFields toFields(const std::any& value) const final {
        const T* record = std::any_cast<T>(&value);
        if (!record)
            throw RecordStoreError("A record was handed to the format of another type.");
        return write(*record);
    }
    std::any fromFields(const RecordFields& fields) const final { return read(fields); }

protected:
    virtual RecordFields write(const T& record) const = 0;
    virtual T read(const RecordFields& fields) const = 0;
};
