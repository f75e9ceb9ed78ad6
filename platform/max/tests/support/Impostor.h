// Objects and materials that claim whatever class they are given, for tests
// that show nothing takes an object at the class id it claims.
#pragma once

#include "max.h"

class Impostor : public Object {
  public:
    Impostor(SClass_ID sc, Class_ID cid) : m_superClass(sc), m_classId(cid) {}
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return m_classId; }

  private:
    SClass_ID m_superClass;
    Class_ID m_classId;
};

class ImpostorMtl : public Mtl {
  public:
    explicit ImpostorMtl(Class_ID cid) : m_classId(cid) {}
    Class_ID ClassID() override { return m_classId; }

  private:
    Class_ID m_classId;
};
