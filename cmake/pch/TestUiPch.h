// Precompiled for the window test executables: the window set, GoogleTest and QTest.
#pragma once

#include "WidgetsPch.h"

#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
