#!/usr/bin/perl
# a comment with "quotes" and 'ticks'
my $name = "World \"quoted\" end";
my $path = "C:\\dir\\";
print 'it\'s fine', "\n";
print <<"EOM";
Here $name, unless "this" is # text
EOM
if ($name =~ m/World/) { s/a/b/; y/a-z/A-Z/; q(x); }
my @mess = sort map { lc } @list; printer(); this; sub_name();
foreach my $i (1..3) { printf("%d\n", $i) unless $i eq 2; }
