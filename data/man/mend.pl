#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# Mends what help2man cannot know of drovane-calc's --help: the commands under "Lệnh:" are one per line,
# which help2man fills into a single paragraph; each becomes an entry of a list, its name in bold.
# Usage: mend.pl IN OUT
use strict;
use warnings;
open(my $in, '<:raw', $ARGV[0]) or die "$ARGV[0]: $!";
my $page = do { local $/; <$in> };
close $in;
$page =~ s{^\.SS "Lệnh:"\n\.IP\n(.*?)\n(?=\.PP|\.SH)}{
    my $list = ".SS \"Lệnh:\"\n";
    for my $line (split /\n/, $1) {
        my ($name, $rest) = $line =~ /^(\S+)\s*(.*)$/;
        $list .= ".TP\n.B $name\n" . ($rest eq '' ? '' : "$rest\n");
    }
    $list;
}mse;
open(my $out, '>:raw', $ARGV[1]) or die "$ARGV[1]: $!";
print $out $page;
close $out or die "$ARGV[1]: $!";
