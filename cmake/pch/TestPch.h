// Precompiled for the model test executables: the model set, GoogleTest and QTest.
#pragma once

#include "ModelPch.h"

#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
