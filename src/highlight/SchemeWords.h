#pragma once

#include <QStringList>

// The word lists of the Perl and PHP schemes, in their order.
const QStringList& PerlReservedWords(); // P1: 16 reserved words
const QStringList& PerlFunctions(); // P2: 214 built-in functions
const QStringList& PhpWords(); // H: 48 PHP words
const QStringList& CodeSymbols(); // S: 12 symbols
const QStringList& CodeOperators(); // O: 11 operators
