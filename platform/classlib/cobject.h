#pragma once
// Root of the class library's object classes. Objects are deleted through a CObject* (the
// collections' FreeAll), so the destructor is virtual; run-time class checks use
// dynamic_cast.

class CObject {
 public:
  virtual ~CObject() = default;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};
