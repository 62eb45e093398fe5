/*
 * Copying carries over the one number; a new object holds zero.
 */
#include "display/hvvw.h"

hvvw::hvvw() : m_Number(0) {}

hvvw::hvvw(const hvvw& other) : m_Number(other.m_Number) {}

hvvw& hvvw::operator=(const hvvw& other) {
  m_Number = other.m_Number;
  return *this;
}

hvvw::~hvvw() = default;
